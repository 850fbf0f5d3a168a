#include "platform/ui/Canvas.h"

#include <cmath>

namespace platform {

float Canvas::ScaleFactor(Vec2 screen) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    float lw = std::log2(screen.x / referenceResolution.x);
    float lh = std::log2(screen.y / referenceResolution.y);
    return std::exp2(lw + (lh - lw) * matchWidthOrHeight);
}

void Canvas::FitToScreen(Vec2 screen) {
    Transform& t = transform();
    float s = ScaleFactor(screen);
    t.isRect = true;
    t.anchorMin = t.anchorMax = {0, 0};
    t.pivot = {0, 0};
    t.anchoredPosition = {0, 0};
    t.sizeDelta = {screen.x / s, screen.y / s};
}

Rect Canvas::ScreenRect(const Transform& t, Vec2 screen) {
    FitToScreen(screen);
    float s = ScaleFactor(screen);
    Rect r = t.canvasRect();
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

}  // namespace platform
