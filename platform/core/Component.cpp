#include "platform/core/Component.h"

#include "platform/core/Engine.h"

namespace platform {

void Component::SetEnabled(bool e) {
    if (enabled_ == e) return;
    if (object_) {
        object_->engine().world().SetComponentEnabled(*this, e);
    } else {
        enabled_ = e;
    }
}

RoutineHandle Component::StartCoroutine(Routine routine) { return engine().StartRoutine(*this, std::move(routine)); }

void Component::StopCoroutine(RoutineHandle& handle) {
    if (handle.id() != 0 && object_) engine().StopRoutine(handle.id());
    handle.Clear();
}

void Component::StopAllCoroutines() {
    if (object_) engine().StopRoutinesOf(this);
}

}  // namespace platform
