/*
 * Adds up each thread's CPU time in b2World::Step by defining that method here and forwarding to
 * the library's; callers subtract two readings of the running total.
 */
#include "Box2DStepTimer.h"

#include <box2d/b2_world.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

thread_local double tStepSeconds = 0;

using StepFn = void (*)(b2World*, float, int32, int32);

StepFn LibraryStep() {
    static StepFn step = [] {
        // RTLD_NEXT skips the definition below, which would otherwise call itself without end. The
        // mangled name spells Step(float, int, int), so it must match the library's signature
        // exactly.
        auto* f = reinterpret_cast<StepFn>(dlsym(RTLD_NEXT, "_ZN7b2World4StepEfii"));
        if (!f) {
            std::fprintf(stderr, "benchmarks: Box2D's b2World::Step not found: %s\n", dlerror());
            std::abort();
        }
        return f;
    }();
    return step;
}

}  // namespace

double bench::ThreadCpuSeconds() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

double bench::Box2DStepSeconds() { return tStepSeconds; }

void b2World::Step(float timeStep, int32 velocityIterations, int32 positionIterations) {
    // Fetched before the clock is read, so the first call's symbol lookup is not counted as step
    // time.
    StepFn step = LibraryStep();
    double t0 = bench::ThreadCpuSeconds();
    // The object goes first because the member function is called through a plain function
    // pointer.
    step(this, timeStep, velocityIterations, positionIterations);
    tStepSeconds += bench::ThreadCpuSeconds() - t0;
}
