// What objects cost in a populated world: destroying and creating objects that run routines,
// destroying many children of one parent, lookups by tag and routine checks. Each figure should
// follow the objects touched, not the size of the world.
#include <benchmark/benchmark.h>

#include <vector>

#include "harness/Harness.h"
#include "platform/core/Engine.h"

namespace {

using namespace platform;

class Waiter : public Component {
public:
    RoutineHandle handle;
    void Start() override { handle = StartCoroutine(Wait()); }
    Routine Wait() {
        for (;;) co_await Seconds(1.0f);
    }
};

Object* MakeWaiter(const char* tag = "") {
    Object* o = Object::Create("Waiter");
    o->tag = tag;
    o->AddComponent<Waiter>();
    return o;
}

// A world of state.range(0) live objects, each with one waiting routine; every frame destroys
// state.range(1) of them and creates as many new ones. The frame without any (0) is the cost of
// the idle world itself; the difference is what the destroys and creations cost.
void BM_DestroyAndCreateWithRoutines(benchmark::State& state) {
    vf::testing::Harness h;
    std::vector<Ref<Object>> live;
    for (int i = 0; i < state.range(0); ++i) live.emplace_back(MakeWaiter());
    h.Step(2);
    size_t next = 0;
    for (auto _ : state) {
        for (int i = 0; i < state.range(1); ++i) {
            Object::Destroy(live[next].get());
            live[next] = MakeWaiter();
            next = (next + 1) % live.size();
        }
        h.Step();
    }
    state.SetItemsProcessed(state.iterations() * state.range(1));
}
BENCHMARK(BM_DestroyAndCreateWithRoutines)
    ->Args({10000, 0})
    ->Args({10000, 100})
    ->Args({30000, 0})
    ->Args({30000, 100})
    ->Unit(benchmark::kMicrosecond);

// One destroy a frame (1) or none (0) in a world of 10,000 idle objects.
void BM_OneDestroyPerFrame(benchmark::State& state) {
    vf::testing::Harness h;
    for (int i = 0; i < state.range(0); ++i) Object::Create("Idle")->AddComponent<Component>();
    h.Step(2);
    for (auto _ : state) {
        if (state.range(1)) Object::Destroy(Object::Create("Shot"));
        h.Step();
    }
}
BENCHMARK(BM_OneDestroyPerFrame)->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMicrosecond);

// A parent whose state.range(0) children are all destroyed in one frame (a list emptied).
void BM_DestroyAllChildrenOfOneParent(benchmark::State& state) {
    vf::testing::Harness h;
    Object* parent = Object::Create("Content");
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Object*> children;
        for (int i = 0; i < state.range(0); ++i) children.push_back(Object::Create("Row", &parent->transform()));
        h.Step();
        state.ResumeTiming();
        for (Object* c : children) Object::Destroy(c);
        h.Step();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DestroyAllChildrenOfOneParent)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// 1,000 units each asking by tag once a frame, among 10,000 objects.
void BM_FindWithTag(benchmark::State& state) {
    vf::testing::Harness h;
    for (int i = 0; i < 10000; ++i) MakeWaiter(i % 10 == 0 ? "Enemy" : "Ally");
    Object::Create("Commander")->tag = "Player";
    h.Step(2);
    for (auto _ : state)
        for (int i = 0; i < 1000; ++i) benchmark::DoNotOptimize(Object::FindWithTag("Player"));
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FindWithTag)->Unit(benchmark::kMicrosecond);

// 1,000 "is it still running" checks among 10,000 routines.
void BM_IsRoutineRunning(benchmark::State& state) {
    vf::testing::Harness h;
    std::vector<Waiter*> waiters;
    for (int i = 0; i < 10000; ++i) waiters.push_back(MakeWaiter()->GetComponent<Waiter>());
    h.Step(2);
    for (auto _ : state)
        for (int i = 0; i < 1000; ++i) benchmark::DoNotOptimize(waiters[size_t(i) * 7]->handle.IsRunning());
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_IsRoutineRunning)->Unit(benchmark::kMicrosecond);

}  // namespace
