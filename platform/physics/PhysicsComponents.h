#pragma once

namespace platform {

// Registers Rigidbody2D, BoxCollider2D and CircleCollider2D so scene and template data can name
// them. Safe to call more than once.
void RegisterPhysicsComponents();

}  // namespace platform
