#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "platform/core/EngineModule.h"
#include "platform/services/FrameThreadQueue.h"
#include "platform/services/ServiceOutcomes.h"
#include "platform/services/ServiceStandIns.h"

namespace platform {

class Engine;

// How often each stand-in was called, for tests.
struct ServiceCallCounts {
    int attestationProviderSet = 0;
    int dependencyChecks = 0;
    int defaultAppRequests = 0;
    int consentInfoUpdates = 0;
    int consentFormRequests = 0;
    int consentFormsShown = 0;
    int privacyStatusReads = 0;
    int privacyFormRequests = 0;
    int privacyFormsShown = 0;
    int adInitializations = 0;
};

// The engine module of the platform services: owns the stand-ins, the queue that hands work
// back to the frame thread (drained at every frame start) and the worker threads that answer.
// When the engine goes, the workers are joined and whatever is still queued or scheduled is
// dropped, so a late answer never reaches a gone engine.
class PlatformServices : public EngineModule {
public:
    PlatformServices(Engine& engine, ServiceOutcomes outcomes);
    ~PlatformServices() override;
    // The engine's services (the App installs them).
    static PlatformServices& Of(Engine& engine);

    AppAttestation& attestation() { return attestation_; }
    ServiceDependencies& dependencies() { return dependencies_; }
    ConsentService& consent() { return consent_; }
    AdService& ads() { return ads_; }
    const std::shared_ptr<FrameThreadQueue>& frameQueue() const { return queue_; }
    Engine& engine() const { return engine_; }

    // What the stand-ins answer from now on (calls already made keep their answers).
    ServiceOutcomes& outcomes() { return outcomes_; }
    ServiceCallCounts& calls() { return calls_; }
    // Stand-in calls made away from the frame thread (the game must never make any).
    int callsOffFrameThread() const { return callsOffFrameThread_.load(); }
    // Answers given on a worker thread so far.
    int answersFromWorkers() const { return answersFromWorkers_.load(); }
    // Waits until every worker started so far has answered.
    void WaitForWorkers();
    bool shutDown() const { return shutDown_; }

    // Gives an answer when and where `how` says. Frame thread only.
    void Answer(const ServiceAnswer& how, std::function<void()> give);
    // Bookkeeping of every stand-in call.
    void NoteCall(int ServiceCallCounts::*counter);

    void FrameStart(Engine& engine) override;
    void OnEngineShutdown(Engine& engine) override;

private:
    struct Scheduled {
        double due;
        ServiceAnswer how;
        std::function<void()> give;
    };
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    void Give(const ServiceAnswer& how, std::function<void()> give);
    void JoinFinishedWorkers();
    void ShutDown();

    Engine& engine_;
    ServiceOutcomes outcomes_;
    ServiceCallCounts calls_;
    std::shared_ptr<FrameThreadQueue> queue_ = std::make_shared<FrameThreadQueue>();
    std::vector<Scheduled> scheduled_;
    std::vector<Worker> workers_;
    std::atomic<int> callsOffFrameThread_{0};
    std::atomic<int> answersFromWorkers_{0};
    bool shutDown_ = false;

    AppAttestation attestation_{*this};
    ServiceDependencies dependencies_{*this};
    ConsentService consent_{*this};
    AdService ads_{*this};
};

// Game-facing entry points on the current engine.
struct Services {
    static AppAttestation& Attestation();
    static ServiceDependencies& Dependencies();
    static ConsentService& Consent();
    static AdService& Ads();
    // Where handlers called on other threads put their work.
    static std::shared_ptr<FrameThreadQueue> FrameQueue();
};

}  // namespace platform
