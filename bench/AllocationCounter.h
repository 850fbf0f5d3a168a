#pragma once
// Counts the heap allocations of the benchmark's thread at the malloc level, so benchmarks can
// check that a steady frame allocates nothing. Box2D's own allocations are told apart: they are
// reported on a line of their own, and only the rest (ours) must be none.
#include <benchmark/benchmark.h>

#include <string>

namespace bench {

// Every malloc, calloc, realloc and aligned allocation of this thread so far (Box2D's included).
long HeapAllocations();
// Those of them Box2D made.
long Box2DAllocations();
// False in sanitizer builds, whose allocator cannot be replaced.
bool CountingAllocations();

// Puts ours and Box2D's allocations per iteration into counters and fails the benchmark when
// ours were any.
inline void ReportAllocations(benchmark::State& state, long allocations, long box2d, const char* counter) {
    if (!CountingAllocations() || HeapAllocations() == 0) state.SkipWithError("the allocation counter is not in use");
    double iterations = double(state.iterations());
    double ours = double(allocations - box2d) / iterations;
    state.counters[counter] = ours;
    if (box2d != 0) state.counters[std::string("box2d_") + counter] = double(box2d) / iterations;
    if (allocations != box2d)
        state.SkipWithError(("heap allocation in steady state: " + std::to_string(ours) + " " + counter).c_str());
}

// Runs one steady iteration per benchmark iteration, counting the heap allocations made in it.
template <class Iteration>
void MeasureAllocations(benchmark::State& state, const char* counter, Iteration&& iteration) {
    long allocations = 0, box2d = 0;
    for (auto _ : state) {
        long before = HeapAllocations(), box2dBefore = Box2DAllocations();
        iteration();
        allocations += HeapAllocations() - before;
        box2d += Box2DAllocations() - box2dBefore;
    }
    ReportAllocations(state, allocations, box2d, counter);
}

}  // namespace bench
