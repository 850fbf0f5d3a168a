/*
 * Scrolls by moving the content's anchored position within the range that Overflow gives. The
 * normalized positions are worked out from that position on each call and not stored, so they
 * follow changes in the size of content or viewport.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Events.h"
#include "platform/ui/Canvas.h"

namespace platform {

Vec2 ScrollRect::Overflow() const {
    Object* c = content.get();
    // Without a viewport the scroll view's own rectangle takes its place.
    Object* v = viewport ? viewport.get() : &object();
    if (!c || !v) return {0, 0};
    Rect cr = c->transform().rect();
    Rect vr = v->transform().rect();
    return {std::max(0.0f, cr.width - vr.width), std::max(0.0f, cr.height - vr.height)};
}

// The content's anchored position moves left (x) and up (y) as it scrolls, starting at the
// top-left corner: x 0 is the left end, y 0 the top end.
float ScrollRect::horizontalNormalizedPosition() const {
    Vec2 o = Overflow();
    if (o.x <= 0 || !content) return 0;
    return std::clamp(-content->transform().anchoredPosition.x / o.x, 0.0f, 1.0f);
}

float ScrollRect::verticalNormalizedPosition() const {
    Vec2 o = Overflow();
    // Content that fits counts as being at the top, which also avoids dividing by zero. With an
    // overflow of 200, a y of 50 gives 0.75.
    if (o.y <= 0 || !content) return 1;
    return std::clamp(1.0f - content->transform().anchoredPosition.y / o.y, 0.0f, 1.0f);
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) {
    if (!content) return;
    content->transform().anchoredPosition.x = -std::clamp(v, 0.0f, 1.0f) * Overflow().x;
}

void ScrollRect::SetVerticalNormalizedPosition(float v) {
    if (!content) return;
    content->transform().anchoredPosition.y = (1.0f - std::clamp(v, 0.0f, 1.0f)) * Overflow().y;
}

void ScrollRect::ScrollBy(Vec2 delta) {
    if (!content) return;
    Vec2 o = Overflow();
    Transform& t = content->transform();
    if (horizontal) t.anchoredPosition.x = std::clamp(t.anchoredPosition.x + delta.x, -o.x, 0.0f);
    if (vertical) t.anchoredPosition.y = std::clamp(t.anchoredPosition.y + delta.y, 0.0f, o.y);
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    Canvas* canvas = object().GetComponentInParent<Canvas>();
    float s = canvas ? canvas->ScaleFactor(engine().screenSize()) : 1.0f;
    // Dividing by the canvas scale turns pixels into canvas units: at scale 2 a drag of 10 pixels
    // moves the content by 5.
    ScrollBy(e.delta / s);
}

}  // namespace platform
