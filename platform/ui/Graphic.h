#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

// Something drawn in the interface: it has a colour and may take pointer raycasts.
class Graphic : public Component {
public:
    Color color;
    bool raycastTarget = true;
};

}  // namespace platform
