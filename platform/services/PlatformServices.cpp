/*
 * Decides when and on which thread a service's answer runs. Answer gives it at once or schedules
 * it by engine time, and Give runs it in place or on a new worker thread. Each FrameStart joins
 * finished workers, gives the scheduled answers that are due, then drains the queue. After
 * shutdown, new answers are dropped.
 */
#include "platform/services/PlatformServices.h"

#include <chrono>

#include "platform/core/Engine.h"

namespace platform {

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::Missing: return "Missing";
        case DependencyStatus::Outdated: return "Outdated";
        case DependencyStatus::Disabled: return "Disabled";
        case DependencyStatus::Invalid: return "Invalid";
        case DependencyStatus::Failed: return "Failed";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "Failed";
}

const char* PrivacyOptionsStatusName(PrivacyOptionsStatus status) {
    switch (status) {
        case PrivacyOptionsStatus::Undetermined: return "Undetermined";
        case PrivacyOptionsStatus::NotRequired: return "NotRequired";
        case PrivacyOptionsStatus::Required: return "Required";
    }
    return "Undetermined";
}

PlatformServices::PlatformServices(Engine& engine, ServiceOutcomes outcomes)
    : engine_(engine), outcomes_(std::move(outcomes)) {}

PlatformServices::~PlatformServices() { ShutDown(); }

PlatformServices& PlatformServices::Of(Engine& engine) { return engine.Module<PlatformServices>(); }

// The pointer to member selects which count to raise. Off the frame thread only the atomic total
// changes, because the counts themselves are plain ints without a lock.
void PlatformServices::NoteCall(int ServiceCallCounts::*counter) {
    if (!queue_->OnFrameThread()) {
        ++callsOffFrameThread_;
        return;  // the counts belong to the frame thread
    }
    ++(calls_.*counter);
}

void PlatformServices::Answer(const ServiceAnswer& how, std::function<void()> give) {
    if (shutDown_ || how.never) return;
    if (how.delaySeconds > 0) {
        // At time 10 a delay of 0.5 makes the answer due at 10.5; the first frame start that
        // reaches this time gives it.
        scheduled_.push_back({engine_.time().time + how.delaySeconds, how, std::move(give)});
        return;
    }
    Give(how, std::move(give));
}

void PlatformServices::Give(const ServiceAnswer& how, std::function<void()> give) {
    if (!how.onWorkerThread) {
        give();
        return;
    }
    // Shared by the thread and its Worker entry, so the flag stays in place when the vector moves
    // its entries.
    auto done = std::make_shared<std::atomic<bool>>(false);
    int pauseMs = how.workerPauseMs;
    std::atomic<int>* fromWorkers = &answersFromWorkers_;  // joined before this module goes
    workers_.push_back({std::thread([give = std::move(give), done, pauseMs, fromWorkers] {
                            if (pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
                            // Raised before give, so code acting on the answer already finds it
                            // counted.
                            ++*fromWorkers;
                            give();
                            *done = true;
                        }),
                        done});
}

void PlatformServices::JoinFinishedWorkers() {
    std::erase_if(workers_, [](Worker& w) {
        // A worker still pausing or answering is left for a later frame, so the frame does not
        // wait for it. A finished one must be joined before its entry goes, since destroying a
        // joinable std::thread ends the program.
        if (!*w.done) return false;
        w.thread.join();
        return true;
    });
}

// Blocks through the workers' pauses, and must not run on a worker, which would then join itself.
// Work they posted to an open queue still waits for the next drain.
void PlatformServices::WaitForWorkers() {
    for (auto& w : workers_) w.thread.join();
    workers_.clear();
}

void PlatformServices::FrameStart(Engine& engine) {
    if (shutDown_) return;
    JoinFinishedWorkers();
    if (!scheduled_.empty()) {
        // An answer may schedule another; that one waits for its own time.
        std::vector<Scheduled> due;
        // Due answers are moved out before any is given, because giving one can reach Answer and
        // grow scheduled_ during the loop. The small tolerance lets an answer go when rounding
        // leaves the clock just short of its time.
        std::erase_if(scheduled_, [&](Scheduled& s) {
            if (s.due > engine.time().time + 1e-9) return false;
            due.push_back(std::move(s));
            return true;
        });
        for (auto& s : due) engine.SafeCall(nullptr, "service answer", [&] { Give(s.how, std::move(s.give)); });
    }
    // Drained after the scheduled answers, so work they post from this thread still runs in this
    // frame.
    queue_->Drain([&](std::function<void()>& work) { engine.SafeCall(nullptr, "frame-thread work", work); });
}

void PlatformServices::OnEngineShutdown(Engine&) { ShutDown(); }

void PlatformServices::ShutDown() {
    if (shutDown_) return;
    // Set first, so the destructor's call after OnEngineShutdown returns at once.
    shutDown_ = true;
    // Closed first, so what the workers still hand over is dropped rather than run.
    queue_->Close();
    WaitForWorkers();
    scheduled_.clear();
}

// ---------------------------------------------------------------- entry points

AppAttestation& Services::Attestation() { return PlatformServices::Of(Engine::Current()).attestation(); }
ServiceDependencies& Services::Dependencies() { return PlatformServices::Of(Engine::Current()).dependencies(); }
ConsentService& Services::Consent() { return PlatformServices::Of(Engine::Current()).consent(); }
AdService& Services::Ads() { return PlatformServices::Of(Engine::Current()).ads(); }
// The caller shares ownership, so a late handler can still post after the module is gone; the
// closed queue just drops the work.
std::shared_ptr<FrameThreadQueue> Services::FrameQueue() { return PlatformServices::Of(Engine::Current()).frameQueue(); }

}  // namespace platform
