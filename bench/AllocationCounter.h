#pragma once
// Counts the heap allocations of the benchmark binary, so benchmarks can check that a steady
// frame allocates nothing.
#include <benchmark/benchmark.h>

namespace bench {

long HeapAllocations();

// Puts allocations per iteration into a counter and fails the benchmark when there were any.
inline void ReportAllocations(benchmark::State& state, long allocations, const char* counter) {
    if (HeapAllocations() == 0) state.SkipWithError("the allocation counter is not in use");
    state.counters[counter] = double(allocations) / double(state.iterations());
    if (allocations != 0) state.SkipWithError("heap allocation in steady state");
}

}  // namespace bench
