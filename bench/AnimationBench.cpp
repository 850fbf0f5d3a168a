// Animators of a full battle: every unit plays its clips, attacks every 0.1 s tick it can, and
// its attack clip's events hit and end the attack.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "harness/Harness.h"
#include "platform/anim/Animator.h"
#include "platform/core/Registry.h"
#include "platform/render/SpriteRenderer.h"

namespace {

class Fighter : public platform::Component {
public:
    platform::Animator* anim = nullptr;
    float timer = 0;
    long hits = 0;
    void Awake() override { anim = GetComponent<platform::Animator>(); }
    void Update() override {
        timer += platform::Time::deltaTime();
        if (timer <= 0.1f) return;
        timer = 0;
        if (anim->GetInteger("status") == 0) anim->SetInteger("status", 2);
    }
    void Hit() { ++hits; }
    void GoIdle() { anim->SetInteger("status", 0); }
    void Late() {}
};

const platform::ComponentType<Fighter> kFighterType("BenchFighter", [](auto& t) {
    t.Operation("Hit", &Fighter::Hit);
    t.Operation("GoIdle", &Fighter::GoIdle);
    t.Operation("Late", &Fighter::Late);
});

struct Battle {
    vf::testing::Harness h{[] {
        vf::testing::HarnessOptions o;
        o.resourcesDir = vf::testing::FixtureResources();
        return o;
    }()};
    std::vector<Fighter*> fighters;
    explicit Battle(int units) {
        auto* controller = *h.engine().resources().Load<platform::AnimatorController>("Animations/unit");
        for (int i = 0; i < units; ++i) {
            platform::Object* o = platform::Object::Create("Unit " + std::to_string(i));
            o->AddComponent<platform::SpriteRenderer>();
            o->AddComponent<platform::Animator>()->controller = controller;
            auto* f = o->AddComponent<Fighter>();
            f->timer = 0.1f * float(i % 10) / 10;  // ticks spread over frames, as the units' are
            fighters.push_back(f);
        }
        h.Step(60);
    }
};

// 410 units: the largest battle (250 enemies and 160 own units).
void BM_AnimatedBattleFrame(benchmark::State& state) {
    Battle b(int(state.range(0)));
    for (auto _ : state) b.h.Step();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimatedBattleFrame)->Arg(410)->Unit(benchmark::kMicrosecond);

// Clips, state changes and events touch the heap nowhere.
void BM_AnimatedBattleFrameAllocations(benchmark::State& state) {
    Battle b(410);
    long hitsBefore = b.fighters[0]->hits;
    bench::MeasureAllocations(state, "allocs_per_frame", [&] { b.h.Step(); });
    if (state.iterations() > 60 && b.fighters[0]->hits == hitsBefore) state.SkipWithError("no attack landed");
}
BENCHMARK(BM_AnimatedBattleFrameAllocations);

}  // namespace
