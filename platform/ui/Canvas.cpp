/*
 * Turns interface rectangles into screen pixels or world units. ScreenRect serves both kinds of
 * canvas: in world space it goes through WorldRect and the main camera, otherwise through
 * FitToScreen, ScaleFactor and ScreenArea. The scale is worked out from the given screen size on
 * each call, so results that are combined must come from the same size.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Registry.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"

namespace platform {

namespace {

// The rectangle of t in canvas units, relative to the pivot of the canvas child it lies in:
// the same anchoring as on a screen canvas, from that child down.
Rect PlacedRect(const Transform& t, const Transform& canvas) {
    // The recursion ends at the canvas's child, or below a parent without a rectangle, with a
    // rectangle around t's own pivot. On the way back each parent's placed rectangle gives the
    // anchor point of the next one down.
    Rect own = t.rect();
    Vec3 s = t.localScale;
    Rect scaled{own.x * s.x, own.y * s.y, own.width * s.x, own.height * s.y};
    const Transform* p = t.parent();
    if (!p || p == &canvas || !p->isRect) return scaled;
    Rect pr = PlacedRect(*p, canvas);
    float ax = pr.x + pr.width * (t.anchorMin.x + (t.anchorMax.x - t.anchorMin.x) * t.pivot.x);
    float ay = pr.y + pr.height * (t.anchorMin.y + (t.anchorMax.y - t.anchorMin.y) * t.pivot.y);
    return {ax + t.anchoredPosition.x + scaled.x, ay + t.anchoredPosition.y + scaled.y, scaled.width, scaled.height};
}

}  // namespace

float Canvas::ScaleFactor(Vec2 screen) const {
    if (isWorldSpace()) {
        Camera* cam = Camera::main();
        if (!cam || cam->orthographicSize <= 0) return 0;
        // orthographicSize is half the view's height: 1080 pixels and a size of 5 give 108 pixels
        // per world unit, so 0.01 world units per canvas unit come to 1.08 pixels at a transform
        // scale of 1.
        float pixelsPerUnit = engine().screenSize().y / (2 * cam->orthographicSize);
        return worldUnitsPerCanvasUnit * std::fabs(transform().lossyScale().y) * pixelsPerUnit;
    }
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    if (keepAspect) return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
    // Blending logarithms lets opposite ratios cancel: twice the width and half the height give 1
    // and -1, which a match of 0.5 blends to 0, a scale of 1.
    float lw = std::log2(screen.x / referenceResolution.x);
    float lh = std::log2(screen.y / referenceResolution.y);
    return std::exp2(lw + (lh - lw) * matchWidthOrHeight);
}

Rect Canvas::ScreenArea(Vec2 screen) const {
    if (!keepAspect || isWorldSpace() || referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return {0, 0, screen.x, screen.y};
    // A 1920x1080 reference on a 2400x1080 screen has scale 1 and starts at x 240.
    float s = ScaleFactor(screen);
    Vec2 size = referenceResolution * s;
    return {(screen.x - size.x) / 2, (screen.y - size.y) / 2, size.x, size.y};
}

void Canvas::FitToScreen(Vec2 screen) {
    if (isWorldSpace()) return;
    Transform& t = transform();
    float s = ScaleFactor(screen);
    // Dividing by s below then gives back the reference resolution itself.
    if (keepAspect) screen = referenceResolution * s;
    t.isRect = true;
    t.anchorMin = t.anchorMax = {0, 0};
    t.pivot = {0, 0};
    t.anchoredPosition = {0, 0};
    t.sizeDelta = {screen.x / s, screen.y / s};
}

Rect Canvas::WorldRect(const Transform& t) const {
    const Transform& canvas = transform();
    Vec3 cs = canvas.lossyScale();
    float fx = worldUnitsPerCanvasUnit * cs.x, fy = worldUnitsPerCanvasUnit * cs.y;
    if (&t == &canvas) {
        Rect r = t.rect();
        Vec3 p = t.position();
        return {p.x + r.x * fx, p.y + r.y * fy, r.width * fx, r.height * fy};
    }
    // PlacedRect measures from the pivot of this child, so its world position must be the origin.
    const Transform* placed = &t;
    while (placed->parent() && placed->parent() != &canvas) placed = placed->parent();
    Rect local = PlacedRect(t, canvas);
    Vec3 origin = placed->position();
    return {origin.x + local.x * fx, origin.y + local.y * fy, local.width * fx, local.height * fy};
}

Rect Canvas::ScreenRect(const Transform& t, Vec2 screen) {
    if (isWorldSpace()) {
        // Through the same camera mapping as the world's sprites.
        Camera* cam = Camera::main();
        if (!cam || cam->orthographicSize <= 0) return {};
        Rect w = WorldRect(t);
        Vec3 a = cam->WorldToScreenPoint({w.x, w.y, 0});
        Vec3 b = cam->WorldToScreenPoint({w.xMax(), w.yMax(), 0});
        return {a.x, a.y, b.x - a.x, b.y - a.y};
    }
    if (FillsWindow(t)) return {0, 0, screen.x, screen.y};
    FitToScreen(screen);
    float s = ScaleFactor(screen);
    Rect r = t.canvasRect();
    Rect area = ScreenArea(screen);
    return {area.x + r.x * s, area.y + r.y * s, r.width * s, r.height * s};
}

bool Canvas::FillsWindow(const Transform& t) const {
    if (!keepAspect || isWorldSpace() || t.parent() != &transform()) return false;
    if (t.anchorMin != Vec2{0, 0} || t.anchorMax != Vec2{1, 1} || t.sizeDelta != Vec2{0, 0} ||
        t.anchoredPosition != Vec2{0, 0})
        return false;
    const Image* image = t.object().GetComponent<Image>();
    if (!image || !image->enabled() || image->type != Image::Type::Simple) return false;
    return !image->sprite || image->aspectMode == Image::AspectMode::Envelope;
}

}  // namespace platform
