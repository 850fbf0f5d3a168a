#pragma once
// Box2D's own b2World::Step, timed inside whatever frame calls it: the benchmark binary puts
// its own Step in front of the library's, so the engine runs unchanged.

namespace bench {

// CPU time of this thread spent inside b2World::Step so far.
double Box2DStepSeconds();
// Thread CPU time now, the clock of the benchmarks' frame timings.
double ThreadCpuSeconds();

}  // namespace bench
