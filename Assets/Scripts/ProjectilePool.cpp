/*
 * Lends out effect objects and takes them back, so that a battle reuses them instead of creating
 * one per hit. Awake fills two queues with inactive objects; UsePotan and UseBullet take the one
 * idle longest, place it and switch it on, and the release methods switch it off and queue it
 * again. When a queue is empty, Take makes another object, so the pool grows with demand.
 */
#include "ProjectilePool.h"

#include "platform/EntryPoints.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/io/Template.h"
#include "platform/render/SpriteRenderer.h"

using namespace platform;

Ref<ProjectilePool> ProjectilePool::Instance;

namespace {
const ComponentType<ProjectilePool> kProjectilePoolType("ProjectilePool");
}

// ---------------------------------------------------------------- the queue

void ProjectilePool::ObjectQueue::push_back(Object* o) {
    if (size_ == items_.size()) {
        // Full: unroll the ring into a larger one, oldest first.
        std::vector<Ref<Object>> larger;
        larger.reserve(items_.empty() ? 32 : items_.size() * 2);
        for (size_t i = 0; i < size_; ++i) larger.push_back(items_[(head_ + i) % items_.size()]);
        // reserve may grant more than was asked for, and the ring's arithmetic runs on size(), so
        // the whole capacity is turned into usable empty slots.
        larger.resize(larger.capacity());
        items_ = std::move(larger);
        head_ = 0;
    }
    // With 32 slots, head 30 and 5 queued, the new object goes to (30 + 5) % 32, slot 3.
    items_[(head_ + size_) % items_.size()] = o;
    ++size_;
}

void ProjectilePool::ObjectQueue::pop_front() {
    if (size_ == 0) return;
    items_[head_] = nullptr;
    head_ = (head_ + 1) % items_.size();
    --size_;
}

// ---------------------------------------------------------------- the pool

void ProjectilePool::Awake() {
    Instance = this;
    potan_prefab = ResourceLoader::Load<Template>("Prefabs/potan_prefab");
    bullet_prefab = ResourceLoader::Load<Template>("Prefabs/bullet_prefab");
    if (!potan_prefab) CrashReports::ReportOnce("the explosion template 'Prefabs/potan_prefab' cannot be loaded; the battle shows no such effects");
    if (!bullet_prefab) CrashReports::ReportOnce("the hit-effect template 'Prefabs/bullet_prefab' cannot be loaded; the battle shows no such effects");
    for (int32_t i = 0; i < potan_count; ++i) CreateNewPotan();
    for (int32_t i = 0; i < bullet_count; ++i) CreateNewBullet();
}

void ProjectilePool::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

bool ProjectilePool::CreateNew(const Template* prefab, ObjectQueue& queue, size_t& made) {
    if (!prefab) return false;
    Object* o = Object::Instantiate(*prefab, &transform());
    if (!o) return false;
    // Queued objects must be inactive, since Release takes an active object as one in use.
    o->SetActive(false);
    queue.push_back(o);
    ++made;
    return true;
}

void ProjectilePool::CreateNewPotan() { CreateNew(potan_prefab, pool_potan, potanMade_); }
void ProjectilePool::CreateNewBullet() { CreateNew(bullet_prefab, pool_bullet, bulletMade_); }

Object* ProjectilePool::Take(const Template* prefab, ObjectQueue& queue, size_t& made) {
    for (;;) {
        // A missing template or a failed instantiation ends the loop here, and the caller then
        // shows no effect.
        if (queue.empty() && !CreateNew(prefab, queue, made)) return nullptr;
        Object* o = queue.front();
        queue.pop_front();
        if (o) return o;
        --made;  // destroyed behind the pool's back: make another
    }
}

void ProjectilePool::UsePotan(Vec3 pos) {
    Object* o = Take(potan_prefab, pool_potan, potanMade_);
    if (!o) return;
    // Placed before it is switched on, because activation starts the animation through Potan's
    // OnEnable.
    o->transform().SetPosition(pos);
    o->SetActive(true);
}

void ProjectilePool::UseBullet(Vec3 pos, bool is_ally) {
    Object* o = Take(bullet_prefab, pool_bullet, bulletMade_);
    if (!o) return;
    o->transform().SetPosition(pos);
    // Drawn for an own shooter; mirrored for an enemy's.
    if (auto* sr = o->GetComponent<SpriteRenderer>()) sr->flipX = !is_ally;
    o->SetActive(true);
}

void ProjectilePool::Release(Object* effect, ObjectQueue& queue) {
    // An object already idle stays queued once, or it would be handed out twice.
    if (!effect || !effect->activeSelf()) return;
    effect->SetActive(false);
    queue.push_back(effect);
}

void ProjectilePool::ReleasePotan(Object* potan) { Release(potan, pool_potan); }
void ProjectilePool::ReleaseBullet(Object* bullet) { Release(bullet, pool_bullet); }

void ProjectilePool::Replay(Animator* effect) {
    if (!effect) return;
    // Starts the current state again from time 0; the zero-length Evaluate applies its first frame
    // at once, so the last pose of the previous use does not show.
    effect->Play(effect->currentStateName(), 0, 0);
    effect->Evaluate(0);
}
