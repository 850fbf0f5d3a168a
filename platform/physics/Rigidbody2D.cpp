#include "platform/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

namespace {
bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

void Rigidbody2D::OnEnable() {
    if (auto* world = engine().GetModule<PhysicsWorld>()) world->AddBody(*this);
}

void Rigidbody2D::OnDisable() {
    if (world_) world_->RemoveBody(*this);
}

void Rigidbody2D::OnDestroy() {
    gone_ = true;
    PhysicsWorld* world = world_ ? world_ : engine().GetModule<PhysicsWorld>();
    if (world_) world_->RemoveBody(*this);
    // The object's colliders no longer belong to a body; they stand where the object is.
    if (world) world->MarkCollidersOf(*this);
}

Rigidbody2D::~Rigidbody2D() {
    if (world_) world_->RemoveBody(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == bodyType_) return;
    bodyType_ = type;
    if (body_) {
        body_->SetType(type == RigidbodyType2D::Dynamic ? b2_dynamicBody : b2_kinematicBody);
        world_->ApplyMass(*this);
        // Box2D drops the body's contacts on a change of kind; putting the body where it is makes
        // the next step find them again before it reports, so no step goes without them.
        body_->SetTransform(body_->GetPosition(), body_->GetAngle());
    }
}

Vec2 Rigidbody2D::position() const {
    Vec2 t = transform().position().xy();
    if (!body_) return t;
    // Moved by code since the last step: that is where the body goes.
    if (t != transformAt_ && Finite(t)) return t;
    b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

void Rigidbody2D::MovePosition(Vec2 target) {
    if (!Finite(target)) {
        PhysicsWorld::ReportOnce(*this, "MovePosition to a position that is not a number was ignored");
        return;
    }
    if (body_) {
        moveTarget_ = target;
        hasMove_ = true;
        return;
    }
    // Not simulated: the object goes there at once.
    Vec3 p = transform().position();
    transform().SetPosition({target.x, target.y, p.z});
}

Vec2 Rigidbody2D::velocity() const {
    if (!body_) return velocity_;
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    if (!Finite(v)) {
        PhysicsWorld::ReportOnce(*this, "a velocity that is not a number was ignored");
        return;
    }
    if (body_) body_->SetLinearVelocity({v.x, v.y});
    else velocity_ = v;
}

}  // namespace platform
