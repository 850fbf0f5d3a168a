// Frame cost of the engine itself: a scene of idle objects.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "harness/Harness.h"
#include "platform/render/SpriteRenderer.h"

namespace {

class Idle : public platform::Component {
public:
    float t = 0;
    void Update() override { t += platform::Time::deltaTime(); }
    // A routine that waits and starts again, as panel slides and end checks do.
    platform::Routine Tick() {
        for (;;) co_await platform::Seconds(0.1f);
    }
};

void BM_FrameWithIdleObjects(benchmark::State& state) {
    vf::testing::Harness h;
    for (int i = 0; i < state.range(0); ++i) {
        platform::Object* o = platform::Object::Create("Idle " + std::to_string(i));
        o->AddComponent<Idle>();
        o->AddComponent<platform::SpriteRenderer>();
    }
    h.Step(2);
    for (auto _ : state) h.Step();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithIdleObjects)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A steady frame of the engine touches the heap nowhere: updates, fixed steps, routines.
void BM_SteadyFrameAllocations(benchmark::State& state) {
    vf::testing::Harness h;
    for (int i = 0; i < 200; ++i) {
        platform::Object* o = platform::Object::Create("Idle");
        auto* idle = o->AddComponent<Idle>();
        o->AddComponent<platform::SpriteRenderer>();
        h.Step();
        idle->StartCoroutine(idle->Tick());
    }
    h.Step(10);
    long allocations = 0;
    for (auto _ : state) {
        long before = bench::HeapAllocations();
        h.Step();
        allocations += bench::HeapAllocations() - before;
    }
    bench::ReportAllocations(state, allocations, "allocs_per_frame");
}
BENCHMARK(BM_SteadyFrameAllocations);

}  // namespace
