/*
 * Converts between screen pixels and world units for an orthographic camera and picks the main
 * camera. The conversions and the view rectangle are worked out afresh from the camera's position,
 * its size and the engine's screen size, so a resized screen counts from the next call.
 */
#include "platform/render/Camera.h"

#include "platform/core/Engine.h"

namespace platform {

float Camera::aspect() const {
    Vec2 s = engine().screenSize();
    return s.y > 0 ? s.x / s.y : 1.0f;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Vec2 s = engine().screenSize();
    Vec3 p = transform().position();
    // At size 5 on a screen 1000 pixels high, 10 units span 1000 pixels, so one pixel is 0.01
    // units.
    float unitsPerPixel = s.y > 0 ? 2 * orthographicSize / s.y : 0;
    return {p.x + (screen.x - s.x / 2) * unitsPerPixel, p.y + (screen.y - s.y / 2) * unitsPerPixel, p.z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec2 s = engine().screenSize();
    Vec3 p = transform().position();
    float pixelsPerUnit = orthographicSize > 0 ? s.y / (2 * orthographicSize) : 0;
    return {s.x / 2 + (world.x - p.x) * pixelsPerUnit, s.y / 2 + (world.y - p.y) * pixelsPerUnit, world.z - p.z};
}

Rect Camera::WorldView() const {
    Vec3 p = transform().position();
    float h = 2 * orthographicSize, w = h * aspect();
    return {p.x - w / 2, p.y - h / 2, w, h};
}

Camera* Camera::main() {
    Engine& e = Engine::Current();
    Camera* first = nullptr;
    for (Object* o : e.world().objects()) {
        if (!o->activeInHierarchy() || o->isDestroying()) continue;
        Camera* c = o->GetComponent<Camera>();
        if (!c || !c->enabled()) continue;
        if (o->tag == "MainCamera") return c;
        // Only a fallback: the search goes on, since a tagged camera may come later.
        if (!first) first = c;
    }
    return first;
}

}  // namespace platform
