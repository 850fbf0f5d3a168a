#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Routine.h"

namespace platform {

class Component;
class CrashReporter;
struct TimeState;

// The running routines: each belongs to the component that started it and is resumed once a
// frame, after Update, in the order they were started, until it ends, is stopped, or its
// object is destroyed or deactivated.
//
// Routines live in reused slots; a handle's id names its slot and the slot's generation, so
// "is it running" is one look, and each component keeps a list of its own routines, so ending
// them with their object touches nothing else.
class RoutineScheduler {
public:
    // Waits are measured on the clock; failures go to the reports.
    RoutineScheduler(const TimeState& clock, CrashReporter& reports);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine up to its first wait at once; none when owner is inactive or destroyed.
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(uint64_t id);
    bool IsRunning(uint64_t id) const;
    void StopAllOf(const Component* owner);
    size_t runningCount() const { return running_; }
    // Whether a routine is being resumed right now.
    bool resuming() const { return depth_ > 0; }

    // The frame's pass: every routine whose wait is over goes on to its next wait, and the
    // slots of routines that have ended are freed.
    void ResumeAll();
    // Engine shutdown: every routine ends without running further.
    void Clear();

private:
    static constexpr uint32_t kNone = 0xffffffffu;
    struct Slot {
        uint32_t generation = 0;
        Component* owner = nullptr;
        Routine::Handle handle;
        uint32_t prevOfOwner = kNone;
        uint32_t nextOfOwner = kNone;
        bool used = false;
        bool dead = false;
        bool running = false;
    };
    uint32_t NewSlot(Component& owner);
    void Unlink(uint32_t slot);
    void Kill(uint32_t slot);
    void FreeSlot(uint32_t slot);
    // Resumes one routine; false when it has ended.
    void Resume(uint32_t slot);
    void ReportError(const Component* owner, Routine::Handle h);

    const TimeState& clock_;
    CrashReporter& reports_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> order_;  // slots in the order their routines started
    size_t running_ = 0;
    int depth_ = 0;
};

}  // namespace platform
