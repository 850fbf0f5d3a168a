#pragma once
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace platform {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    const Sprite* sprite = nullptr;
    Type type = Type::Simple;
    // Horizontal fill from the left, 0..1, for Filled images.
    float fillAmount = 1;
    // Border in sprite pixels kept unstretched by a Sliced image.
    float sliceBorder = 0;
};

}  // namespace platform
