#pragma once
// Counts the heap allocations of the benchmark binary, so benchmarks can check that a steady
// frame allocates nothing.
#include <benchmark/benchmark.h>

#include <string>

namespace bench {

long HeapAllocations();

// Puts allocations per iteration into a counter and fails the benchmark when there were any.
inline void ReportAllocations(benchmark::State& state, long allocations, const char* counter) {
    if (HeapAllocations() == 0) state.SkipWithError("the allocation counter is not in use");
    double perIteration = double(allocations) / double(state.iterations());
    state.counters[counter] = perIteration;
    if (allocations != 0)
        state.SkipWithError(("heap allocation in steady state: " + std::to_string(perIteration) + " " + counter).c_str());
}

// Runs one steady iteration per benchmark iteration, counting the heap allocations made in it.
template <class Iteration>
void MeasureAllocations(benchmark::State& state, const char* counter, Iteration&& iteration) {
    long allocations = 0;
    for (auto _ : state) {
        long before = HeapAllocations();
        iteration();
        allocations += HeapAllocations() - before;
    }
    ReportAllocations(state, allocations, counter);
}

}  // namespace bench
