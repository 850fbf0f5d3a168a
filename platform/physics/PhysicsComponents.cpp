#include "platform/physics/PhysicsComponents.h"

#include "platform/core/Registry.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace platform {

template <>
struct EnumNames<RigidbodyType2D> {
    static constexpr const char* kNames[] = {"Dynamic", "Kinematic"};
    static constexpr const char* kExpected = "expected \"Dynamic\" or \"Kinematic\"";
};

void RegisterPhysicsComponents() {
    auto bodyType = &Rigidbody2D::bodyType_;
    ComponentType<Rigidbody2D>("Rigidbody2D", [bodyType](auto& t) {
        t.Field("bodyType", bodyType);
        t.Field("freezeRotation", &Rigidbody2D::freezeRotation);
        t.Field("mass", &Rigidbody2D::mass);
        t.Field("linearDrag", &Rigidbody2D::linearDrag);
    });
    ComponentType<BoxCollider2D>("BoxCollider2D", [](auto& t) {
        t.Field("size", &BoxCollider2D::size);
        t.Field("offset", &BoxCollider2D::offset);
        t.Field("isTrigger", &BoxCollider2D::isTrigger);
    });
    ComponentType<CircleCollider2D>("CircleCollider2D", [](auto& t) {
        t.Field("radius", &CircleCollider2D::radius);
        t.Field("offset", &CircleCollider2D::offset);
        t.Field("isTrigger", &CircleCollider2D::isTrigger);
    });
}

}  // namespace platform
