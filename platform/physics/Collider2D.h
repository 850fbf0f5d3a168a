#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class Collider2D;

// One contact reported to OnCollisionStay2D.
struct Collision2D {
    Object* other = nullptr;
    Collider2D* otherCollider = nullptr;
};

// Shape of an object for contacts and pointer hits. Triggers report no contacts but are hit
// by the pointer.
class Collider2D : public Component {
public:
    Vec2 offset;
    bool isTrigger = false;
    // Whether a world point lies inside the shape.
    virtual bool OverlapPoint(Vec2 world) const = 0;
    Vec2 WorldCenter() const {
        Vec3 p = transform().position();
        Vec3 s = transform().lossyScale();
        return {p.x + offset.x * s.x, p.y + offset.y * s.y};
    }
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};
    bool OverlapPoint(Vec2 world) const override;
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
    bool OverlapPoint(Vec2 world) const override;
};

}  // namespace platform
