// Physics in the largest battle: 250 enemies and 160 allies in dense formations, every body moved
// at every step. Our step (sync, moves, Box2D, write-back, contact delivery) is timed against raw
// Box2D stepping the same bodies with the same moves, in the same run; the goal is at most 1.5
// times raw Box2D. A steady step must not touch the heap.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "harness/Harness.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

using namespace platform;

constexpr float kDt = TimeState::kFixedDeltaTime;
constexpr int kEnemies = 250, kAllies = 160;
// The armies walk toward each other, press together, then draw back: one cycle of 400 steps.
constexpr int kHalfCycle = 200;

struct Placement {
    Vec2 at;
    bool enemy;
    bool standing;  // kinematic: waiting in range or attacking
};

// Enemies: circles in 25 columns of 10, right of the middle. Allies: boxes in 16 columns of 10,
// left of it. Neighbours are 1.0 apart, so each formation touches all through.
std::vector<Placement> Formations() {
    std::vector<Placement> out;
    for (int i = 0; i < kEnemies; ++i) out.push_back({{2.0f + float(i / 10), float(i % 10)}, true, i % 4 == 0});
    for (int i = 0; i < kAllies; ++i) out.push_back({{-2.0f - float(i / 10), float(i % 10)}, false, i % 4 == 0});
    return out;
}

Vec2 Direction(const Placement& p, int step) {
    if (p.standing) return {0, 0};
    float toward = p.enemy ? -1.0f : 1.0f;
    if ((step / kHalfCycle) % 2 == 1) toward = -toward;
    return {toward, 0.2f * std::sin(0.05f * float(step) + p.at.y)};
}

// Stands in for a unit: looks at every body it touches, as the evasion rule does.
class Soldier : public Component {
public:
    int sameSide = 0;
    void OnCollisionStay2D(const Collision2D& c) override {
        if (c.other->CompareTag(tag())) ++sameSide;
    }
};

class OurBattle {
public:
    explicit OurBattle(const std::vector<Placement>& placements) : placements_(placements) {
        world_ = h_.engine().GetModule<PhysicsWorld>();
        for (size_t i = 0; i < placements.size(); ++i) {
            const Placement& p = placements[i];
            Object* o = Object::Create((p.enemy ? "Enemy " : "Ally ") + std::to_string(i));
            o->tag = p.enemy ? "Enemy" : "Ally";
            o->transform().localPosition = {p.at.x, p.at.y, 0};
            auto* rb = o->AddComponent<Rigidbody2D>();
            if (p.standing) rb->SetBodyType(RigidbodyType2D::Kinematic);
            if (p.enemy) o->AddComponent<CircleCollider2D>();
            else o->AddComponent<BoxCollider2D>();
            o->AddComponent<Soldier>();
            bodies_.push_back(rb);
        }
    }
    void Step(int step) {
        for (size_t i = 0; i < bodies_.size(); ++i)
            bodies_[i]->MovePosition(bodies_[i]->position() + Direction(placements_[i], step) * kDt);
        world_->FixedStep(h_.engine(), kDt);
    }
    Vec2 PositionOf(size_t i) const { return bodies_[i]->position(); }
    int touchingPairs() const { return world_->touchingPairCount(); }

private:
    vf::testing::Harness h_;
    const std::vector<Placement>& placements_;
    PhysicsWorld* world_ = nullptr;
    std::vector<Rigidbody2D*> bodies_;
};

// The same bodies, built in the same order, moved the same way, straight on Box2D.
class RawBattle {
public:
    explicit RawBattle(const std::vector<Placement>& placements) : placements_(placements), world_(b2Vec2(0, 0)) {
        world_.SetAllowSleeping(false);  // as ours: contacts stay current
        world_.SetContinuousPhysics(false);
        for (const Placement& p : placements) {
            b2BodyDef def;
            def.type = p.standing ? b2_kinematicBody : b2_dynamicBody;
            def.position.Set(p.at.x, p.at.y);
            def.fixedRotation = true;
            bodies_.push_back(world_.CreateBody(&def));
        }
        for (size_t i = 0; i < bodies_.size(); ++i) {
            b2CircleShape circle;
            circle.m_radius = 0.5f;
            b2PolygonShape box;
            box.SetAsBox(0.5f, 0.5f, b2Vec2(0, 0), 0);
            b2FixtureDef def;
            def.shape = placements[i].enemy ? static_cast<b2Shape*>(&circle) : &box;
            def.density = 0;
            bodies_[i]->CreateFixture(&def);
            if (!placements[i].standing) {
                b2MassData md;
                md.mass = 1;
                md.center.SetZero();
                md.I = 0;
                bodies_[i]->SetMassData(&md);
            }
        }
        saved_.resize(bodies_.size());
    }
    void Step(int step) {
        for (size_t i = 0; i < bodies_.size(); ++i) {
            b2Body* b = bodies_[i];
            b2Vec2 p = b->GetPosition();
            Vec2 target = Vec2{p.x, p.y} + Direction(placements_[i], step) * kDt;
            Vec2 delta = target - Vec2{p.x, p.y};
            saved_[i] = b->GetLinearVelocity();
            b->SetLinearVelocity(b2Vec2(delta.x * (1.0f / kDt), delta.y * (1.0f / kDt)));
        }
        world_.Step(kDt, 8, 3);
        for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->SetLinearVelocity(saved_[i]);
    }
    Vec2 PositionOf(size_t i) const { return {bodies_[i]->GetPosition().x, bodies_[i]->GetPosition().y}; }

private:
    const std::vector<Placement>& placements_;
    b2World world_;
    std::vector<b2Body*> bodies_;
    std::vector<b2Vec2> saved_;
};

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_PhysicsStep410Bodies(benchmark::State& state) {
    const std::vector<Placement> placements = Formations();
    OurBattle ours(placements);
    RawBattle raw(placements);
    int step = 0;
    double oursTotal = 0, rawTotal = 0;
    long pairs = 0;
    for (auto _ : state) {
        // Alternating step by step evens out what the machine does meanwhile.
        auto t0 = std::chrono::steady_clock::now();
        raw.Step(step);
        auto t1 = std::chrono::steady_clock::now();
        ours.Step(step);
        auto t2 = std::chrono::steady_clock::now();
        ++step;
        rawTotal += Seconds(t1 - t0);
        oursTotal += Seconds(t2 - t1);
        state.SetIterationTime(Seconds(t2 - t1));
        pairs += ours.touchingPairs();
    }
    // Identical bodies and moves give identical worlds; anything else would time different work.
    float divergence = 0;
    for (size_t i = 0; i < placements.size(); ++i) {
        Vec2 d = ours.PositionOf(i) - raw.PositionOf(i);
        divergence = std::max(divergence, std::max(std::fabs(d.x), std::fabs(d.y)));
    }
    double n = double(state.iterations());
    double ratio = oursTotal / rawTotal;
    state.counters["ours_us"] = oursTotal / n * 1e6;
    state.counters["box2d_us"] = rawTotal / n * 1e6;
    state.counters["ratio"] = ratio;
    state.counters["touching_pairs"] = double(pairs) / n;
    state.counters["divergence"] = divergence;
    if (divergence > 1e-4f) state.SkipWithError("our world and raw Box2D went apart");
    else if (ratio > 1.5) state.SkipWithError("our step costs more than 1.5 times raw Box2D");
}
BENCHMARK(BM_PhysicsStep410Bodies)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_PhysicsSteadyStepAllocations(benchmark::State& state) {
    const std::vector<Placement> placements = Formations();
    OurBattle ours(placements);
    int step = 0;
    // A whole cycle first: the contact lists reach their largest size.
    for (; step < 2 * kHalfCycle; ++step) ours.Step(step);
    bench::MeasureAllocations(state, "allocs_per_step", [&] {
        ours.Step(step++);
    });
}
BENCHMARK(BM_PhysicsSteadyStepAllocations)->Unit(benchmark::kMicrosecond);

}  // namespace
