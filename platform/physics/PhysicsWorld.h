#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineModule.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class b2World;
class b2Body;
class b2Fixture;

namespace platform {

class Component;
class Collider2D;
class Rigidbody2D;

// The engine's 2D physics: a Box2D world without gravity, stepped once per fixed step after the
// components' FixedUpdate. Each step:
//   1. brings the world up to date with the components (new colliders, objects moved by code,
//      changed shapes, trigger flags and body fields; objects being destroyed leave);
//   2. lets each pending MovePosition drive its body for the step;
//   3. steps Box2D and writes the bodies' positions back to their transforms;
//   4. delivers OnCollisionStay2D to both objects of every touching pair of solid colliders.
// Contacts are read from Box2D's contact list after the step, never from its callbacks, so game
// code may change the world (activate, move, switch kinds) while handling them.
class PhysicsWorld : public EngineModule {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void FixedStep(Engine& engine, float dt) override;
    void OnEngineShutdown(Engine& engine) override;

    // Colliders in the world whose shape holds the point, triggers included, in the order they
    // entered the world (pointer hits). The world is brought up to date first.
    void OverlapPointAll(Vec2 point, std::vector<Collider2D*>& out);
    // Brings the world up to date with the components (step 1 above) without stepping.
    void SyncTransforms();

    // Box2D bodies in the world (static bodies of colliders without a rigidbody included).
    int bodyCount() const;
    // Touching solid pairs found by the last step.
    int touchingPairCount() const { return int(touching_.size()); }

    int velocityIterations = 8;
    int positionIterations = 3;

private:
    friend class Rigidbody2D;
    friend class Collider2D;

    void AddBody(Rigidbody2D& rb);
    void RemoveBody(Rigidbody2D& rb);
    void AddCollider(Collider2D& c);
    void RemoveCollider(Collider2D& c);
    void MarkPending(Collider2D& c);
    void UnmarkPending(Collider2D& c);
    void MarkCollidersOf(Rigidbody2D& rb);
    void BuildCollider(Collider2D& c);
    void DestroyFixture(Collider2D& c);
    void SyncBody(Rigidbody2D& rb);
    void SyncCollider(Collider2D& c);
    void ApplyMass(Rigidbody2D& rb);
    static void FindListeners(Collider2D& c);
    static void DeliverCollisionStay(Engine& engine, Collider2D& to, Collider2D& from);
    void Teleport(b2Body* body, Vec2 to);
    static void ReportOnce(Component& c, const std::string& what);
    void Detach();

    std::unique_ptr<b2World> world_;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    std::vector<Collider2D*> pending_;
    struct Touch {
        Ref<Collider2D> a, b;
    };
    std::vector<Touch> touching_;
    uint64_t nextSerial_ = 1;
};

// Heap blocks taken for Box2D by this thread so far (its memory is otherwise reused).
long Box2DHeapBlocks();

}  // namespace platform
