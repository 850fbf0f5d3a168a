#include "platform/core/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace platform {

RoutineScheduler::RoutineScheduler(Engine& engine) : engine_(engine) {}

RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Clear() {
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (owner.destroyed_ || !owner.object().activeInHierarchy()) {
        h.destroy();
        engine_.crashReporter.LogException("a routine could not be started because '" + owner.object().Path() +
                                           "' is inactive");
        return {};
    }
    uint64_t id = nextId_++;
    routines_.push_back({id, &owner, h});
    size_t index = routines_.size() - 1;
    routines_[index].running = true;
    ++depth_;
    h.resume();
    --depth_;
    Entry& r = routines_[index];  // the vector may have grown meanwhile
    r.running = false;
    if (h.done() || r.dead) {
        ReportError(&owner, h);
        Kill(r);
    }
    return RoutineHandle(id);
}

void RoutineScheduler::ReportError(const Component* owner, Routine::Handle h) {
    if (!h.done() || !h.promise().error) return;
    try {
        std::rethrow_exception(h.promise().error);
    } catch (const std::exception& e) {
        engine_.ReportCallbackError(owner, "routine", e.what());
    } catch (...) {
        engine_.ReportCallbackError(owner, "routine", "unknown exception");
    }
}

void RoutineScheduler::Kill(Entry& r) {
    r.dead = true;
    if (!r.running && r.handle) {
        r.handle.destroy();
        r.handle = {};
    }
}

void RoutineScheduler::Stop(uint64_t id) {
    for (auto& r : routines_)
        if (r.id == id && !r.dead) Kill(r);
}

bool RoutineScheduler::IsRunning(uint64_t id) const {
    for (const auto& r : routines_)
        if (r.id == id) return !r.dead;
    return false;
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    for (auto& r : routines_)
        if (r.owner == owner && !r.dead) Kill(r);
}

size_t RoutineScheduler::runningCount() const {
    return size_t(std::count_if(routines_.begin(), routines_.end(), [](const Entry& r) { return !r.dead; }));
}

void RoutineScheduler::Prune() {
    if (depth_ > 0) return;
    for (auto& r : routines_)
        if (r.dead && !r.running && r.handle) {
            r.handle.destroy();
            r.handle = {};
        }
    std::erase_if(routines_, [](const Entry& r) { return r.dead && !r.running; });
}

void RoutineScheduler::ResumeAll() {
    const TimeState& time = engine_.time;
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        if (routines_[i].dead) continue;
        Component* owner = routines_[i].owner;
        if (owner->destroyed_ || !owner->object().activeInHierarchy()) {
            Kill(routines_[i]);
            continue;
        }
        Routine::Handle h = routines_[i].handle;
        const RoutineWait& w = h.promise().wait;
        if (w.frame >= time.frameCount) continue;
        if (w.kind == RoutineWait::Kind::Seconds && time.time + 1e-6 < w.until) continue;
        routines_[i].running = true;
        ++depth_;
        h.resume();
        --depth_;
        routines_[i].running = false;
        if (h.done() || routines_[i].dead) {
            ReportError(owner, h);
            Kill(routines_[i]);
        }
    }
    Prune();
}

bool RoutineHandle::IsRunning() const { return id_ != 0 && Engine::HasCurrent() && Engine::Current().IsRoutineRunning(id_); }

void NextFrameAwaiter::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = {RoutineWait::Kind::NextFrame, Engine::Current().time.frameCount, 0};
}

void SecondsAwaiter::await_suspend(Routine::Handle h) const noexcept {
    const auto& t = Engine::Current().time;
    h.promise().wait = {RoutineWait::Kind::Seconds, t.frameCount, t.time + seconds};
}

}  // namespace platform
