#pragma once
#include "platform/core/Math.h"

namespace platform {

class Object;
class Collider2D;

// What the component callbacks are told. They live here, with the components that receive
// them, so that a subsystem can handle pointer or contact calls without knowing the one that
// sends them (the input dispatch, the physics world).

// What a pointer handler is told.
struct PointerEventData {
    int pointerId = 0;
    Vec2 position;
    Vec2 delta;
    Vec2 pressPosition;
    Object* pressed = nullptr;   // the object that took the press
    Object* hovered = nullptr;   // the object under the pointer now (UI or world)
};

// One contact reported to OnCollisionStay2D.
struct Collision2D {
    Object* other = nullptr;
    Collider2D* otherCollider = nullptr;
};

}  // namespace platform
