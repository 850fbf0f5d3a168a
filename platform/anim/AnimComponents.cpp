#include "platform/anim/AnimComponents.h"

#include "platform/anim/Animator.h"
#include "platform/core/Registry.h"

namespace platform {

// Binds the name "Animator" and its "controller" field to the class for data-driven creation.
void RegisterAnimComponents() {
    ComponentType<Animator>("Animator", [](auto& t) { t.Field("controller", &Animator::controller); });
}

}  // namespace platform
