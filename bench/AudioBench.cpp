// Sound in a busy battle: starting attack sounds and the mixer's frame must not touch the heap.
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCounter.h"
#include "SoundManager.h"
#include "harness/Harness.h"
#include "platform/EntryPoints.h"
#include "platform/audio/AudioSystem.h"

namespace {

using namespace platform;

SoundManager* MakeManager(vf::testing::Harness& h) {
    Object* o = Object::Create("SoundManager");
    auto* music = o->AddComponent<AudioSource>();
    music->playOnAwake = false;
    music->loop = true;
    music->clip = ResourceLoader::Load<AudioClip>("sound/bgm_main");
    auto* manager = o->AddComponent<SoundManager>();
    h.Step();
    return manager;
}


void BM_PlaySFX(benchmark::State& state) {
    vf::testing::Harness h;
    SoundManager* manager = MakeManager(h);
    std::vector<AudioSource*> pool;
    manager->object().GetComponents(pool);
    const AudioClip* rifle = ResourceLoader::Load<AudioClip>("sound/robot_purple_rifle");
    std::erase_if(pool, [&](AudioSource* s) { return s->clip != rifle; });
    manager->PlaySFX("robot_purple_rifle");  // warm-up
    for (AudioSource* s : pool) s->Stop();

    int plays = 0;
    bench::MeasureAllocations(state, "allocs_per_PlaySFX", [&] {
        manager->PlaySFX("robot_purple_rifle");
        // A full pool is the busy case; empty it now and then so plays keep finding sources.
        if (++plays % 16 == 0)
            for (AudioSource* s : pool) s->Stop();
    });
}
BENCHMARK(BM_PlaySFX);

// Forty sounds over the 32 voices, one restarted each frame so the voice order keeps changing.
void BM_AudioFrame(benchmark::State& state) {
    vf::testing::Harness h;
    AudioSystem& audio = AudioSystem::Of(h.engine());
    const AudioClip* clip = ResourceLoader::Load<AudioClip>("sound/tank");
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 40; ++i) {
        auto* s = Object::Create("Speaker")->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = clip;
        s->loop = i % 2 == 0;
        s->priority = (i * 37) % 257;
        s->Play();
        sources.push_back(s);
    }
    h.Step();
    h.engine().testClock().deltaTime = 1.0f / 60;

    size_t next = 0;
    bench::MeasureAllocations(state, "allocs_per_frame", [&] {
        sources[next]->Play();
        next = (next + 1) % sources.size();
        h.engine().testClock().frameCount++;
        audio.LateFrame(h.engine());
    });
}
BENCHMARK(BM_AudioFrame);

}  // namespace
