/*
 * Passes the animator to ProjectilePool::Replay on each enable, and gives the object back to the
 * pool, if there is one, in OnEffectEnd.
 */
#include "Bullet.h"

#include "ProjectilePool.h"
#include "platform/core/Registry.h"

using namespace platform;

namespace {
const ComponentType<Bullet> kBulletType("Bullet", [](auto& t) { t.Operation("OnEffectEnd", &Bullet::OnEffectEnd); });
}

void Bullet::Awake() { anim = GetComponent<Animator>(); }

void Bullet::OnEnable() { ProjectilePool::Replay(anim.get()); }

void Bullet::OnEffectEnd() {
    if (ProjectilePool* pool = ProjectilePool::Instance.get()) pool->ReleaseBullet(&object());
}
