#pragma once
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace platform {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    // How a Simple image's picture takes its rectangle without changing its proportions: whole
    // and centred inside it (Fit), or covering it, cut at the sides that overflow (Envelope).
    // Sliced frames stretch along their slices and Filled bars along their length.
    enum class AspectMode { Fit, Envelope };
    const Sprite* sprite = nullptr;
    Type type = Type::Simple;
    // Horizontal fill from the left, 0..1, for Filled images.
    float fillAmount = 1;
    // Border in sprite pixels kept unstretched by a Sliced image.
    float sliceBorder = 0;
    AspectMode aspectMode = AspectMode::Fit;

    // The rectangle the picture of a Simple image covers inside its own rectangle box; the box
    // itself for the other types and for images without a picture.
    Rect PictureRect(Rect box) const;
};

}  // namespace platform
