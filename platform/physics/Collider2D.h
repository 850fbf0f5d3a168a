#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Events.h"
#include "platform/core/Math.h"

class b2Body;
class b2Fixture;

namespace platform {

class Collider2D;
class PhysicsWorld;

// Shape of an object for contacts and pointer hits. Triggers report no contacts but are hit
// by the pointer. The shape belongs to the object's Rigidbody2D when it has one (and takes part
// only while that body does); otherwise it stands still where its object is.
//
// The fields may be changed at any time: the physics world picks up a new offset, size, radius,
// scale or trigger flag at its next step (or pointer query), keeping the contacts it has.
// Disabling the component or deactivating its object takes it out of the world at once.
class Collider2D : public Component {
public:
    enum class Shape { Box, Circle };

    Vec2 offset;
    bool isTrigger = false;

    Shape shape() const { return shape_; }
    // Whether a world point lies inside the shape.
    virtual bool OverlapPoint(Vec2 world) const = 0;
    Vec2 WorldCenter() const {
        Vec3 p = transform().position();
        Vec3 s = transform().lossyScale();
        return {p.x + offset.x * s.x, p.y + offset.y * s.y};
    }
    // In the physics world right now (enabled, active, with a valid shape).
    bool inWorld() const { return fixture_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~Collider2D() override;

protected:
    explicit Collider2D(Shape shape) : shape_(shape) {}

private:
    friend class PhysicsWorld;
    // In order of use: what the contacts read at every step (the fixture and the listeners),
    // then what the sync before each step reads (up to syncedSize_), then what waits for a
    // rebuild or a hit test.
    Shape shape_;
    b2Fixture* fixture_ = nullptr;
    // The object's components that may handle contacts and their places in its list, as of
    // componentsVersion listenersVersion_ (see PhysicsWorld::FindListeners).
    static constexpr uint8_t kListeners = 4;
    bool listenersKnown_ = false;
    uint8_t listenerCount_ = 0;
    bool appliedTrigger_ = false;      // the shape's sensor flag as set
    bool syncedValid_ = false;
    uint32_t listenersVersion_ = 0;
    Component* listeners_[kListeners] = {};
    int pendingIndex_ = -1;          // in the world's list of colliders to (re)build
    b2Body* ownBody_ = nullptr;      // static body of a collider without a rigidbody
    Vec2 ownBodyAt_;                 // transform position the static body was placed at
    // The fields the built shape was worked out from (an object at the root of the scene), so
    // that a step can tell an unchanged collider without working its shape out again.
    Vec3 syncedScale_;
    Vec2 syncedOffset_, syncedSize_;
    uint16_t listenerAt_[kListeners] = {};
    PhysicsWorld* world_ = nullptr;  // set while registered with a world
    int worldIndex_ = -1;            // in the world's collider list
    uint64_t serial_ = 0;            // registration order, for stable pointer-hit order
    float applied_[4] = {0, 0, 0, 0};  // shape as built: centre x, y and extents (world units)
};

class BoxCollider2D : public Collider2D {
public:
    BoxCollider2D() : Collider2D(Shape::Box) {}
    Vec2 size{1, 1};
    bool OverlapPoint(Vec2 world) const override;
};

class CircleCollider2D : public Collider2D {
public:
    CircleCollider2D() : Collider2D(Shape::Circle) {}
    float radius = 0.5f;
    bool OverlapPoint(Vec2 world) const override;
};

}  // namespace platform
