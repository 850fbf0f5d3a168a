#pragma once
#include "platform/core/Component.h"

namespace platform {

// Stacks the active children of its object from the top down, each at its own height, and
// makes the object as tall as the stack (a list inside a scroll view). Children that are
// being destroyed no longer count, so a list rebuilt within one frame never counts its old
// rows. Only vertical placement is touched: the children keep their horizontal anchors.
class VerticalLayout : public Component {
public:
    float spacing = 0;
    float paddingTop = 0;
    float paddingBottom = 0;

    // Places the children now; also done after every frame's updates.
    void Arrange();
    void LateUpdate() override { Arrange(); }
};

}  // namespace platform
