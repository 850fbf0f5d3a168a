/*
 * Runs coroutines in reused slots. Start runs one up to its first wait, the awaiters write into
 * its promise what it waits for, and ResumeAll compares that with the clock on later frames.
 * Ending has two stages: Kill marks the slot dead and unlinks it from its owner, then ResumeAll
 * takes it out of the order and frees it. A routine may start or stop others while it runs, so
 * slots are reached by index again after a resume.
 */
#include "platform/core/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace platform {

namespace {
// The slot is stored plus one so that no id is 0, which stands for no routine: slot 2 in
// generation 1 gives 0x100000003.
uint64_t MakeId(uint32_t slot, uint32_t generation) { return (uint64_t(generation) << 32) | (uint64_t(slot) + 1); }
}  // namespace

RoutineScheduler::RoutineScheduler(const TimeState& clock, CrashReporter& reports)
    : clock_(clock), reports_(reports) {
    slots_.reserve(64);
    order_.reserve(64);
    free_.reserve(64);
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Clear() {
    for (auto& s : slots_) {
        // A dead slot has already left its owner's list, so its owner is not touched.
        if (s.used && !s.dead && s.owner) s.owner->firstRoutine_ = kNone;
        if (s.handle) s.handle.destroy();
    }
    slots_.clear();
    free_.clear();
    order_.clear();
    running_ = 0;
}

uint32_t RoutineScheduler::NewSlot(Component& owner) {
    uint32_t i;
    if (!free_.empty()) {
        i = free_.back();
        free_.pop_back();
    } else {
        i = uint32_t(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[i];
    // Ids given out for the slot's earlier routines stop matching here.
    s.generation++;
    s.owner = &owner;
    s.used = true;
    s.dead = s.running = false;
    s.prevOfOwner = kNone;
    s.nextOfOwner = owner.firstRoutine_;
    if (owner.firstRoutine_ != kNone) slots_[owner.firstRoutine_].prevOfOwner = i;
    owner.firstRoutine_ = i;
    order_.push_back(i);
    ++running_;
    return i;
}

void RoutineScheduler::Unlink(uint32_t i) {
    Slot& s = slots_[i];
    if (s.prevOfOwner != kNone) slots_[s.prevOfOwner].nextOfOwner = s.nextOfOwner;
    else s.owner->firstRoutine_ = s.nextOfOwner;
    if (s.nextOfOwner != kNone) slots_[s.nextOfOwner].prevOfOwner = s.prevOfOwner;
    s.prevOfOwner = s.nextOfOwner = kNone;
}

// May run twice for one routine: a stop from inside its own run only marks and unlinks it, and the
// call from Resume then destroys the frame. The slot stays in order_ until ResumeAll frees it, so
// it cannot be reused before that.
void RoutineScheduler::Kill(uint32_t i) {
    Slot& s = slots_[i];
    if (!s.dead) {
        s.dead = true;
        Unlink(i);
        --running_;
    }
    // A routine that stops itself (or its object) goes once it has returned to us.
    if (!s.running && s.handle) {
        Routine::Handle h = s.handle;
        s.handle = {};
        h.destroy();
    }
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (owner.destroyed_ || !owner.object().activeInHierarchy()) {
        h.destroy();
        reports_.LogException("a routine could not be started because '" + owner.object().Path() + "' is inactive");
        return {};
    }
    uint32_t i = NewSlot(owner);
    slots_[i].handle = h;
    // Taken before the first run, as the routine may end in it; the returned handle then simply
    // reads as not running.
    uint64_t id = MakeId(i, slots_[i].generation);
    Resume(i);
    return RoutineHandle(id);
}

void RoutineScheduler::Resume(uint32_t i) {
    Routine::Handle h = slots_[i].handle;
    Component* owner = slots_[i].owner;
    slots_[i].running = true;
    ++depth_;
    h.resume();
    --depth_;
    // By index again: routines started meanwhile may have moved the slots.
    slots_[i].running = false;
    if (h.done() || slots_[i].dead) {
        // Must come before Kill, which destroys the frame that holds the exception.
        ReportError(owner, h);
        Kill(i);
    }
}

void RoutineScheduler::ReportError(const Component* owner, Routine::Handle h) {
    if (!h.done() || !h.promise().error) return;
    try {
        std::rethrow_exception(h.promise().error);
    } catch (const std::exception& e) {
        ReportCallbackError(reports_, owner, "routine", e.what());
    } catch (...) {
        ReportCallbackError(reports_, owner, "routine", "unknown exception");
    }
}

void RoutineScheduler::Stop(uint64_t id) {
    // A low half of 0 wraps to a huge number, which the size check rejects.
    uint64_t slot = (id & 0xffffffffu) - 1;
    if (id == 0 || slot >= slots_.size()) return;
    const Slot& s = slots_[slot];
    if (s.used && !s.dead && s.generation == uint32_t(id >> 32)) Kill(uint32_t(slot));
}

bool RoutineScheduler::IsRunning(uint64_t id) const {
    uint64_t slot = (id & 0xffffffffu) - 1;
    if (id == 0 || slot >= slots_.size()) return false;
    const Slot& s = slots_[slot];
    return s.used && !s.dead && s.generation == uint32_t(id >> 32);
}

// Each Kill unlinks the head of the owner's list, so the loop moves on by itself.
void RoutineScheduler::StopAllOf(const Component* owner) {
    if (!owner) return;
    while (owner->firstRoutine_ != kNone) Kill(owner->firstRoutine_);
}

void RoutineScheduler::FreeSlot(uint32_t i) {
    Slot& s = slots_[i];
    // The slot is fully reset before the frame is destroyed, because that runs the destructors of
    // the routine's locals.
    Routine::Handle h = s.handle;
    s.handle = {};
    s.used = false;
    s.owner = nullptr;
    free_.push_back(i);
    if (h) h.destroy();
}

void RoutineScheduler::ResumeAll() {
    const TimeState& time = clock_;
    // One pass resumes what is due and drops the routines that have ended. Routines started
    // during the pass are appended after n and wait for the next frame anyway.
    size_t n = order_.size();
    size_t kept = 0;
    for (size_t k = 0; k < n; ++k) {
        uint32_t i = order_[k];
        if (!slots_[i].dead) {
            Component* owner = slots_[i].owner;
            // The wait must date from an earlier frame, so even Seconds(0) pauses until the next
            // one. The small tolerance absorbs rounding: a wait until 2.0 is over at 1.9999995.
            const RoutineWait& w = slots_[i].handle.promise().wait;
            if (owner->destroyed_ || !owner->object().activeInHierarchy()) {
                Kill(i);
            } else if (w.frame < time.frameCount &&
                       (w.kind != RoutineWait::Kind::Seconds || time.time + 1e-6 >= w.until)) {
                Resume(i);
            }
        }
        if (slots_[i].dead && !slots_[i].running) FreeSlot(i);
        else order_[kept++] = i;
    }
    // Only the gap between kept and n goes. With n = 3, one routine ended and one started in the
    // pass, index 2 is erased and the new entry moves down from 3 to 2.
    order_.erase(order_.begin() + std::ptrdiff_t(kept), order_.begin() + std::ptrdiff_t(n));
}

bool RoutineHandle::IsRunning() const { return id_ != 0 && Engine::HasCurrent() && Engine::Current().routines().IsRunning(id_); }

void NextFrameAwaiter::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = {RoutineWait::Kind::NextFrame, Engine::Current().time().frameCount, 0};
}

void SecondsAwaiter::await_suspend(Routine::Handle h) const noexcept {
    // The end is counted in frame time: 0.5 seconds awaited at time 10 ends at 10.5.
    const auto& t = Engine::Current().time();
    h.promise().wait = {RoutineWait::Kind::Seconds, t.frameCount, t.time + seconds};
}

}  // namespace platform
