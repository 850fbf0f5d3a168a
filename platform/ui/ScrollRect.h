#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

// Clips its children to its own rectangle (the viewport of a scroll view).
class RectMask2D : public Component {};

// A scroll view: the content moves inside the viewport; normalized positions run 0..1
// (vertical 1 at the top, as scroll views do).
class ScrollRect : public Component {
public:
    Ref<Object> content;
    Ref<Object> viewport;
    bool horizontal = false;
    bool vertical = true;

    float horizontalNormalizedPosition() const;
    float verticalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v);
    void SetVerticalNormalizedPosition(float v);
    Vec2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vec2 v) {
        SetHorizontalNormalizedPosition(v.x);
        SetVerticalNormalizedPosition(v.y);
    }
    // Moves the content by a distance in canvas units (positive y: towards its end), as far as
    // it reaches. Drags and the mouse wheel scroll through it.
    void ScrollBy(Vec2 delta);
    // Drags scroll the content.
    bool ReceivesPointerEvents() const override { return true; }
    void OnDrag(const PointerEventData& e) override;

private:
    Vec2 Overflow() const;  // how far the content exceeds the viewport
};

}  // namespace platform
