// Frame cost of the engine itself: a scene of idle objects.
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCounter.h"
#include "harness/Harness.h"
#include "platform/EntryPoints.h"
#include "platform/audio/AudioClip.h"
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

// Frames of a world of `range(0)` objects, each with an idle component and a sprite renderer,
// awake or asleep.
void FramesWithObjects(benchmark::State& state, bool asleep) {
    vf::testing::Harness h;
    for (int i = 0; i < state.range(0); ++i) {
        platform::Object* o = platform::Object::Create("Idle " + std::to_string(i));
        o->AddComponent<Idle>();
        o->AddComponent<platform::SpriteRenderer>();
        if (asleep) o->SetActive(false);
    }
    h.Step(2);
    for (auto _ : state) h.Step();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_FrameWithIdleObjects(benchmark::State& state) { FramesWithObjects(state, false); }
BENCHMARK(BM_FrameWithIdleObjects)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A pool's worth of sleeping objects (inactive, as projectile pools keep theirs): the frame
// should hardly notice them. Their renderers, which have no per-frame callback, are in no
// update list at all.
void BM_FrameWithSleepingObjects(benchmark::State& state) { FramesWithObjects(state, true); }
BENCHMARK(BM_FrameWithSleepingObjects)->Arg(1000)->Unit(benchmark::kMicrosecond);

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
    bench::MeasureAllocations(state, "allocs_per_frame", [&] {
        h.Step();
    });
}
BENCHMARK(BM_SteadyFrameAllocations);

// The battle's pools switch objects on and off on every shot: a steady frame that activates 8
// pooled objects and deactivates 8 others (each with a child) touches the heap nowhere.
void BM_PooledActivationFrameAllocations(benchmark::State& state) {
    vf::testing::Harness h;
    std::vector<platform::Object*> pool;
    for (int i = 0; i < 64; ++i) {
        platform::Object* o = platform::Object::Create("Bullet");
        o->AddComponent<Idle>();
        o->AddComponent<platform::SpriteRenderer>();
        platform::Object::Create("Trail", &o->transform())->AddComponent<Idle>();
        pool.push_back(o);
    }
    h.Step();
    for (size_t i = 0; i < pool.size(); i += 2) pool[i]->SetActive(false);
    size_t next = 0;
    auto switchSome = [&] {
        for (int k = 0; k < 8; ++k) {
            pool[next]->SetActive(!pool[next]->activeSelf());
            pool[next + 1]->SetActive(!pool[next + 1]->activeSelf());
            next = (next + 2) % pool.size();
        }
        h.Step();
    };
    for (int i = 0; i < 20; ++i) switchSome();
    bench::MeasureAllocations(state, "allocs_per_frame", [&] {
        switchSome();
    });
}
BENCHMARK(BM_PooledActivationFrameAllocations);

// Forty short routines started every frame (effects, shots): their frames are recycled.
class Blink : public platform::Component {
public:
    platform::Routine Once() { co_await platform::NextFrame(); }
};

void BM_ManyRoutinesPerFrameAllocations(benchmark::State& state) {
    vf::testing::Harness h;
    std::vector<Blink*> blinks;
    for (int i = 0; i < 40; ++i) blinks.push_back(platform::Object::Create("Blink")->AddComponent<Blink>());
    h.Step();
    auto frame = [&] {
        for (Blink* b : blinks) b->StartCoroutine(b->Once());
        h.Step();
    };
    for (int i = 0; i < 10; ++i) frame();
    bench::MeasureAllocations(state, "allocs_per_frame", [&] {
        frame();
    });
}
BENCHMARK(BM_ManyRoutinesPerFrameAllocations);

// Asking for a loaded resource again (a sound per shot) builds no key string.
void BM_ResourceLookupAllocations(benchmark::State& state) {
    vf::testing::Harness h;
    const char* path = "sound/robot_purple_rifle";  // longer than a string keeps inline
    if (!platform::ResourceLoader::Load<platform::AudioClip>(path)) {
        state.SkipWithError("no such sound");
        return;
    }
    bench::MeasureAllocations(state, "allocs_per_lookup", [&] {
        benchmark::DoNotOptimize(platform::ResourceLoader::Load<platform::AudioClip>(path));
    });
}
BENCHMARK(BM_ResourceLookupAllocations);

}  // namespace
