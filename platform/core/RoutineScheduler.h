#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Routine.h"

namespace platform {

class Component;
class Engine;

// The running routines: each belongs to the component that started it and is resumed once a
// frame, after Update, until it ends, is stopped, or its object is destroyed or deactivated.
class RoutineScheduler {
public:
    explicit RoutineScheduler(Engine& engine);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine up to its first wait at once; none when owner is inactive or destroyed.
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(uint64_t id);
    bool IsRunning(uint64_t id) const;
    void StopAllOf(const Component* owner);
    size_t runningCount() const;

    // The frame's pass: every routine whose wait is over goes on to its next wait.
    void ResumeAll();
    // Forgets routines that have ended (not while one is being resumed).
    void Prune();
    // Engine shutdown: every routine ends without running further.
    void Clear();

private:
    struct Entry {
        uint64_t id;
        Component* owner;
        Routine::Handle handle;
        bool dead = false;
        bool running = false;
    };
    void ReportError(const Component* owner, Routine::Handle h);
    void Kill(Entry& r);

    Engine& engine_;
    std::vector<Entry> routines_;
    uint64_t nextId_ = 1;
    int depth_ = 0;
};

}  // namespace platform
