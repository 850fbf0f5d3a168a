// The platform services in steady frames: once the start-up sequence has ended, the services'
// frame start (handed-over work, scheduled answers, workers) costs no heap allocation.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "harness/Harness.h"

namespace {

void BM_SteadyMainFrameWithServicesAllocations(benchmark::State& state) {
    vf::testing::HarnessOptions options;
    options.services.consentUpdate.onWorkerThread = true;  // the queue has carried work before
    vf::testing::Harness h(options);
    if (!h.Boot("Main")) {
        state.SkipWithError(h.bootError().c_str());
        return;
    }
    h.Step();
    h.services().WaitForWorkers();
    h.Step(30);
    if (h.services().calls().adInitializations != 1) {
        state.SkipWithError("the start-up sequence did not end");
        return;
    }
    bench::MeasureAllocations(state, "allocs_per_frame", [&] {
        h.Step();
    });
}
BENCHMARK(BM_SteadyMainFrameWithServicesAllocations);

}  // namespace
