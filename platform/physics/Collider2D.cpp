/*
 * Registers colliders with the physics world when enabled, takes them out at the first of disable,
 * destroy or destruction (removal clears world_, so later calls do nothing), and answers point
 * tests from the current transform.
 */
#include "platform/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

void Collider2D::OnEnable() {
    if (auto* world = engine().GetModule<PhysicsWorld>()) world->AddCollider(*this);
}

void Collider2D::OnDisable() {
    if (world_) world_->RemoveCollider(*this);
}

void Collider2D::OnDestroy() {
    if (world_) world_->RemoveCollider(*this);
}

Collider2D::~Collider2D() {
    if (world_) world_->RemoveCollider(*this);
}

bool BoxCollider2D::OverlapPoint(Vec2 world) const {
    Vec3 s = transform().lossyScale();
    Vec2 c = WorldCenter();
    // A negative scale only mirrors the box: size 2 at scale -3 gives a half width of 3.
    float hw = size.x * std::fabs(s.x) / 2, hh = size.y * std::fabs(s.y) / 2;
    return std::fabs(world.x - c.x) <= hw && std::fabs(world.y - c.y) <= hh;
}

bool CircleCollider2D::OverlapPoint(Vec2 world) const {
    Vec3 s = transform().lossyScale();
    // The circle stays round under uneven scale: radius 0.5 at 2 x 1 gives 1.
    float r = radius * std::max(std::fabs(s.x), std::fabs(s.y));
    return (world - WorldCenter()).SqrMagnitude() <= r * r;
}

}  // namespace platform
