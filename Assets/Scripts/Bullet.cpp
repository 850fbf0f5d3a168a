#include "Bullet.h"

#include "ProjectilePool.h"
#include "platform/core/Registry.h"

using namespace platform;

namespace {
const ComponentType<Bullet> kBulletType("Bullet", [](auto& t) { t.Operation("OnEffectEnd", &Bullet::OnEffectEnd); });
}

void Bullet::Awake() { anim = GetComponent<Animator>(); }

void Bullet::OnEnable() {
    // From the first frame, also after a run cut short by a deactivation.
    Animator* a = anim.get();
    if (!a) return;
    a->Play(a->currentStateName(), 0, 0);
    a->Evaluate(0);
}

void Bullet::OnEffectEnd() {
    if (ProjectilePool* pool = ProjectilePool::Instance.get()) pool->ReleaseBullet(&object());
}
