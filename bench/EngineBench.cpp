// Frame cost of the engine itself: a scene of idle objects.
#include <benchmark/benchmark.h>

#include "harness/Harness.h"
#include "platform/render/SpriteRenderer.h"

namespace {

class Idle : public platform::Component {
public:
    float t = 0;
    void Update() override { t += platform::Time::deltaTime(); }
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

}  // namespace
