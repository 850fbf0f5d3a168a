#include "Potan.h"

#include "ProjectilePool.h"
#include "platform/core/Registry.h"

using namespace platform;

namespace {
const ComponentType<Potan> kPotanType("Potan", [](auto& t) { t.Operation("OnEffectEnd", &Potan::OnEffectEnd); });
}

void Potan::Awake() { anim = GetComponent<Animator>(); }

void Potan::OnEnable() {
    // From the first frame, also after a run cut short by a deactivation.
    Animator* a = anim.get();
    if (!a) return;
    a->Play(a->currentStateName(), 0, 0);
    a->Evaluate(0);
}

void Potan::OnEffectEnd() {
    if (ProjectilePool* pool = ProjectilePool::Instance.get()) pool->ReleasePotan(&object());
}
