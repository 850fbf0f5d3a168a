#include "platform/anim/AnimComponents.h"

#include "platform/anim/Animator.h"
#include "platform/core/Registry.h"

namespace platform {

void RegisterAnimComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentType<Animator>("Animator", [](auto& t) { t.Field("controller", &Animator::controller); });
}

}  // namespace platform
