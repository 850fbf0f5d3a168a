#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class b2Body;

namespace platform {

class PhysicsWorld;
void RegisterPhysicsComponents();

// Dynamic bodies collide with and are pushed by other bodies; kinematic ones move only as told
// and push dynamic ones aside. Two kinematic bodies pass through each other.
enum class RigidbodyType2D { Dynamic, Kinematic };

// A body of the physics world; the object's colliders are its shapes. The object's transform and
// the body stay in sync both ways: moving the transform by code puts the body there at the next
// step, and each step writes the body's position back to the transform (x and y; z is kept).
// Transforms carry no rotation, so a body that is allowed to turn keeps its angle to itself.
class Rigidbody2D : public Component {
public:
    // Data fields; changes by code take effect at the next step.
    bool freezeRotation = true;
    float mass = 1;        // of a dynamic body
    float linearDrag = 0;  // velocity damping per second

    RigidbodyType2D GetBodyType() const { return bodyType_; }
    // Does nothing when the kind is unchanged, so it may be called at every decision; a real
    // change keeps the body's contacts (they are reported at the next step as before).
    void SetBodyType(RigidbodyType2D type);

    Vec2 position() const;
    // The body moves there during the next physics step, pushing dynamic bodies in its way;
    // a dynamic body is itself held back by what it runs into. Its own velocity is unchanged.
    void MovePosition(Vec2 target);
    Vec2 velocity() const;
    void SetVelocity(Vec2 v);

    bool inWorld() const { return body_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~Rigidbody2D() override;

private:
    friend class PhysicsWorld;
    friend void RegisterPhysicsComponents();
    // What every physics step reads comes first.
    b2Body* body_ = nullptr;
    Vec2 transformAt_;  // transform position at the last sync, to notice moves by code
    Vec2 bodyAt_;       // body position at the last sync
    Vec2 moveTarget_;
    bool hasMove_ = false;
    bool gone_ = false;  // destroyed: the object's colliders stand on their own
    // What the body was last given, to notice changed fields.
    bool appliedFreeze_ = true;
    float appliedMass_ = 1;
    float appliedDrag_ = 0;
    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    Vec2 velocity_;  // while the body is not in a world
    PhysicsWorld* world_ = nullptr;
    int worldIndex_ = -1;
};

}  // namespace platform
