// Loading the last stage (250 enemies, each with its bar) from the main scene, headless: the
// frame in which the scene is built and its battle manager places the enemies, and the next
// one, in which the units start.
#include <benchmark/benchmark.h>

#include "CombatManager.h"
#include "harness/Harness.h"

namespace {

void BM_Stage21LoadToFirstFrame(benchmark::State& state) {
    vf::testing::Harness h;
    if (!h.Boot("Main")) {
        state.SkipWithError(h.bootError().c_str());
        return;
    }
    h.Step();
    size_t enemies = 0;
    for (auto _ : state) {
        state.PauseTiming();
        h.LoadScene("Main");
        state.ResumeTiming();
        h.LoadScene("Stage_21");  // the load and the first frame
        state.PauseTiming();
        auto* cm = h.Get<CombatManager>("CombatManager");
        enemies = cm ? cm->combatInfo.enemies.size() : 0;
        state.ResumeTiming();
    }
    if (enemies != 250) state.SkipWithError("Stage_21 did not place its 250 enemies");
}
BENCHMARK(BM_Stage21LoadToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_Stage21SecondFrame(benchmark::State& state) {
    vf::testing::Harness h;
    if (!h.Boot("Main")) {
        state.SkipWithError(h.bootError().c_str());
        return;
    }
    h.Step();
    for (auto _ : state) {
        state.PauseTiming();
        h.LoadScene("Main");
        h.LoadScene("Stage_21");
        state.ResumeTiming();
        h.Step();  // the units' start
    }
}
BENCHMARK(BM_Stage21SecondFrame)->Unit(benchmark::kMillisecond);

}  // namespace
