#pragma once
// The battle's pooled hit effects and explosions: 30 of each made when the stage starts, handed
// out where a shot or a shell lands and taken back when their animation ends, so a battle frame
// never creates an object unless more effects show at once than the pool holds.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/io/Asset.h"

namespace platform {
class Animator;
}

class ProjectilePool : public platform::Component {
public:
    static platform::Ref<ProjectilePool> Instance;

    const platform::Template* potan_prefab = nullptr;
    const platform::Template* bullet_prefab = nullptr;
    int32_t potan_count = 30;
    int32_t bullet_count = 30;

    // Idle objects, first in first out. A ring that keeps its storage: taking and returning
    // effects never touches the heap; only a new object can grow it.
    class ObjectQueue {
    public:
        bool empty() const { return size_ == 0; }
        size_t size() const { return size_; }
        void push_back(platform::Object* o);
        platform::Object* front() const { return items_[head_].get(); }
        void pop_front();

    private:
        std::vector<platform::Ref<platform::Object>> items_;
        size_t head_ = 0;
        size_t size_ = 0;
    };
    ObjectQueue pool_potan;
    ObjectQueue pool_bullet;

    void Awake() override;
    void OnDestroy() override;

    void UsePotan(platform::Vec3 pos);
    void UseBullet(platform::Vec3 pos, bool is_ally);
    void ReleasePotan(platform::Object* potan);
    // An effect's animation from its first frame, shown at once: each time the pool shows it,
    // also after a run cut short by a deactivation. Bullet and Potan call it when enabled.
    static void Replay(platform::Animator* effect);
    void ReleaseBullet(platform::Object* bullet);
    void CreateNewPotan();
    void CreateNewBullet();

    // Every effect object the pool made, idle or in use.
    size_t potanObjects() const { return potanMade_; }
    size_t bulletObjects() const { return bulletMade_; }

private:
    bool CreateNew(const platform::Template* prefab, ObjectQueue& queue, size_t& made);
    // The next idle object, made when none is left; none without a template.
    platform::Object* Take(const platform::Template* prefab, ObjectQueue& queue, size_t& made);
    void Release(platform::Object* effect, ObjectQueue& queue);

    size_t potanMade_ = 0;
    size_t bulletMade_ = 0;
};
