#pragma once

namespace platform {

// Registers Rigidbody2D, BoxCollider2D and CircleCollider2D so scene and template data can name
// them. App calls it once, before the first scene is built.
void RegisterPhysicsComponents();

}  // namespace platform
