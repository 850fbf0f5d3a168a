/*
 * Restarts the explosion's animation in OnEnable; OnEffectEnd releases the object, which switches
 * it off, so its next use triggers OnEnable again.
 */
#include "Potan.h"

#include "ProjectilePool.h"
#include "platform/core/Registry.h"

using namespace platform;

namespace {
const ComponentType<Potan> kPotanType("Potan", [](auto& t) { t.Operation("OnEffectEnd", &Potan::OnEffectEnd); });
}

void Potan::Awake() { anim = GetComponent<Animator>(); }

void Potan::OnEnable() { ProjectilePool::Replay(anim.get()); }

void Potan::OnEffectEnd() {
    if (ProjectilePool* pool = ProjectilePool::Instance.get()) pool->ReleasePotan(&object());
}
