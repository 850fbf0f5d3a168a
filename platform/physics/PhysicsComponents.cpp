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
    // Bodies and shapes of any game object fit well inside these; a shape of 1e30 or an
    // offset of 3.4e38 would make every step of the world crawl.
    static constexpr FieldRange kShapeSize{0, 100};
    static constexpr FieldRange kShapeOffset{-100, 100};
    static constexpr FieldRange kBodyFactor{0, 1e6};
    auto bodyType = &Rigidbody2D::bodyType_;
    ComponentType<Rigidbody2D>("Rigidbody2D", [bodyType](auto& t) {
        t.Field("bodyType", bodyType);
        t.Field("freezeRotation", &Rigidbody2D::freezeRotation);
        t.Field("mass", &Rigidbody2D::mass, kBodyFactor);
        t.Field("linearDrag", &Rigidbody2D::linearDrag, kBodyFactor);
    });
    ComponentType<BoxCollider2D>("BoxCollider2D", [](auto& t) {
        t.Field("size", &BoxCollider2D::size, kShapeSize);
        t.Field("offset", &BoxCollider2D::offset, kShapeOffset);
        t.Field("isTrigger", &BoxCollider2D::isTrigger);
    });
    ComponentType<CircleCollider2D>("CircleCollider2D", [](auto& t) {
        t.Field("radius", &CircleCollider2D::radius, kShapeSize);
        t.Field("offset", &CircleCollider2D::offset, kShapeOffset);
        t.Field("isTrigger", &CircleCollider2D::isTrigger);
    });
}

}  // namespace platform
