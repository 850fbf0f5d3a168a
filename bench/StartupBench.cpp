// Start-up to the first frame of "Main", headless, on a fresh data folder each time.
#include <benchmark/benchmark.h>

#include "harness/Harness.h"

namespace {

void BM_StartupToFirstMainFrame(benchmark::State& state) {
    for (auto _ : state) {
        vf::testing::Harness h;
        if (!h.Boot("Main")) {
            state.SkipWithError(h.bootError().c_str());
            break;
        }
        h.Step();
        benchmark::DoNotOptimize(h.engine().world().objects().size());
    }
}
BENCHMARK(BM_StartupToFirstMainFrame)->Unit(benchmark::kMillisecond);

}  // namespace
