#include "platform/ui/VerticalLayout.h"

namespace platform {

void VerticalLayout::Arrange() {
    Transform& self = transform();
    float y = paddingTop;
    bool first = true;
    for (Transform* child : self.children()) {
        Object& row = child->object();
        if (!row.activeSelf() || row.isDestroying()) continue;
        if (!first) y += spacing;
        first = false;
        // Anchored at our top, so its height is its own and does not depend on ours.
        child->anchorMax.y = child->anchorMin.y = 1;
        float height = child->sizeDelta.y;
        child->anchoredPosition.y = -y - (1 - child->pivot.y) * height;
        y += height;
    }
    y += paddingBottom;
    // As tall as the stack, whatever share of its parent its anchors already give it.
    float fromAnchors = self.rect().height - self.sizeDelta.y;
    self.sizeDelta.y = y - fromAnchors;
}

}  // namespace platform
