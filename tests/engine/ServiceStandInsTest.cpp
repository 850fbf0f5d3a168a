/*
 * Checks when, on which thread and how often the harness's services answer, and what happens to
 * answers that are late. A ServiceOutcomes chooses each answer; a test then calls a service, steps
 * frames and reads what the handler saw together with the call counts. Handlers may be called on a
 * worker thread and reach the frame thread through the frame queue, where posted work waits for
 * the start of the next frame. WaitForWorkers has to come before a check that depends on a worker
 * having answered.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "harness/Harness.h"
#include "platform/services/PlatformServices.h"
#include "platform/services/PrivacyOptionsOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

using namespace platform;
using vf::testing::Harness;
using vf::testing::HarnessOptions;

namespace {

HarnessOptions Options(ServiceOutcomes services = {}) {
    HarnessOptions o;
    o.resourcesDir = vf::testing::FixtureResources();
    // Four frames make exactly one second, and 0.25 has no rounding error in binary, so a delay of
    // 1 s falls due on frame 4 and not on a neighbour.
    o.frameDelta = 0.25f;
    o.services = std::move(services);
    return o;
}

// Writes into a log where, in the frame, its Update and routine run.
class FrameOrder : public Component {
public:
    // Not owned. It has to be set before the first Update and to outlive the component.
    std::vector<std::string>* log = nullptr;
    void Start() override { StartCoroutine(Loop()); }
    void Update() override { log->push_back("Update"); }
    Routine Loop() {
        for (;;) {
            // The wait comes before the write, so a line is written only when the routine is
            // resumed by the frame loop, not while Start runs.
            co_await NextFrame();
            log->push_back("routine");
        }
    }
};

// What an error handler saw, written from whichever thread called it.
struct Seen {
    std::atomic<int> calls{0};
    // Stays -1 when the answer came on a worker or not at all.
    std::atomic<int64_t> frame{-1};
    std::atomic<bool> onFrameThread{false};
    std::optional<ServiceError> error;
};

// The handler shares ownership of seen, so a late answer still has somewhere to write. The engine
// pointer is a plain one and is good only while the harness lives.
ServiceErrorHandler Recorder(Harness& h, std::shared_ptr<Seen> seen) {
    auto queue = h.services().frameQueue();
    Engine* engine = &h.engine();
    return [seen, queue, engine](std::optional<ServiceError> error) {
        seen->onFrameThread = queue->OnFrameThread();
        // The frame count belongs to the frame thread; reading it from a worker would race with
        // Step.
        if (seen->onFrameThread) seen->frame = engine->time().frameCount;
        seen->error = std::move(error);
        // Raised last: a thread that sees the new count through this atomic also sees the error
        // written before it, although error itself is not atomic.
        ++seen->calls;
    };
}

}  // namespace

TEST(FrameThreadQueue, WorkFromOtherThreadsRunsAtTheNextFrameStartInPostingOrderBeforeUpdateAndRoutines) {
    Harness h(Options());
    std::vector<std::string> log;
    Object::Create("Order")->AddComponent<FrameOrder>()->log = &log;
    // This first frame gets Start over with and brings the routine to its wait, so that the frames
    // checked below each hold one Update and one routine line.
    h.Step();
    log.clear();

    auto queue = h.services().frameQueue();
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t)
        posters.emplace_back([&, t] {
            // The numbers are copied because the work runs after these loops have ended. The log
            // needs no lock: four threads post, but only the frame thread runs what they posted.
            for (int i = 0; i < 25; ++i) queue->Post([&, t, i] { log.push_back(std::to_string(t) + ":" + std::to_string(i)); });
        });
    for (auto& p : posters) p.join();
    EXPECT_TRUE(log.empty()) << "nothing runs away from the frame loop";
    // 4 threads with 25 posts each.
    EXPECT_EQ(queue->pendingCount(), 100u);

    // Posted after the joins, so it is last in the queue. Work it posts itself waits for the
    // following frame, which keeps work that reposts itself from holding up a frame for ever,
    // while RunOnFrameThread runs its function on the spot because the drain is already on the
    // frame thread.
    queue->Post([&] {
        log.push_back("drain");
        queue->Post([&] { log.push_back("posted while draining"); });
        queue->RunOnFrameThread([&] { log.push_back("at once"); });
    });
    h.Step();
    // The 100 posts, then "drain", "at once", "Update" and "routine".
    ASSERT_EQ(log.size(), 100u + 4u);
    // The next number expected from each thread. Threads may interleave freely, so "2:0", "0:0",
    // "2:1" is accepted, but "2:1" before "2:0" is not.
    int next[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < 100; ++i) {
        // One character is enough for the thread number, which runs from 0 to 3.
        int t = log[i][0] - '0';
        ASSERT_EQ(log[i], std::to_string(t) + ":" + std::to_string(next[t]++)) << "each thread's work in its order";
    }
    EXPECT_EQ(std::vector<std::string>(log.begin() + 100, log.end()),
              (std::vector<std::string>{"drain", "at once", "Update", "routine"}));
    log.clear();
    h.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"posted while draining", "Update", "routine"}));
}

TEST(ServiceStandIns, AnswersComeWithinTheCallAfterFrameTimeFromAWorkerOrNever) {
    struct Case {
        const char* name;
        ServiceAnswer how;
        int64_t frame;  // frame of the answer on the frame thread; 0: within the call; -1: never there
        bool fromWorker;
    };
    ServiceAnswer delayed;
    delayed.delaySeconds = 1.0f;
    ServiceAnswer never;
    never.never = true;
    ServiceAnswer worker;
    worker.onWorkerThread = true;
    ServiceAnswer delayedWorker = delayed;
    delayedWorker.onWorkerThread = true;
    // The worker cases have frame -1 although their answer does come, because it never arrives on
    // the frame thread.
    const Case cases[] = {
        {"within the call", {}, 0, false},
        {"after 1 s of frame time", delayed, 4, false},
        {"never", never, -1, false},
        {"from a worker", worker, -1, true},
        {"from a worker after 1 s", delayedWorker, -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServiceOutcomes outcomes;
        // Assigns only the ServiceAnswer part, that is how and when the answer comes; the error
        // belongs to the outcome itself and is set separately.
        static_cast<ServiceAnswer&>(outcomes.consentUpdate) = c.how;
        outcomes.consentUpdate.error = ServiceError{4, "offline"};
        Harness h(Options(outcomes));
        auto seen = std::make_shared<Seen>();
        Services::Consent().UpdateConsentInfo({}, Recorder(h, seen));
        EXPECT_EQ(h.services().calls().consentInfoUpdates, 1);
        // A worker may answer at any moment, even before the call returns.
        if (!c.fromWorker) {
            EXPECT_EQ(seen->calls, c.frame == 0 ? 1 : 0);
        }
        // Eight frames are 2 s, twice the longest delay, so an answer that comes late or a second
        // time is caught too.
        for (int frame = 1; frame <= 8; ++frame) {
            h.Step();
            // As long as no answer has been seen, the frame just run must not be the one it was
            // due in. For "never" and the workers this holds trivially, as frame is never -1.
            if (seen->calls == 0) {
                EXPECT_NE(frame, c.frame);
            } else if (c.frame > 0) {
                EXPECT_EQ(seen->frame, c.frame);
            }
        }
        // A worker may still be busy when the last frame ends, so its answer is waited for before
        // the totals are read.
        h.services().WaitForWorkers();
        // Groups as (c.frame != -1 || c.fromWorker) ? 1 : 0, so "never" is the one case that
        // expects no answer.
        EXPECT_EQ(seen->calls, c.frame != -1 || c.fromWorker ? 1 : 0);
        EXPECT_EQ(h.services().answersFromWorkers(), c.fromWorker ? 1 : 0);
        if (seen->calls) {
            EXPECT_EQ(seen->onFrameThread, !c.fromWorker);
            ASSERT_TRUE(seen->error);
            EXPECT_EQ(seen->error->code, 4);
            EXPECT_EQ(seen->error->message, "offline");
        }
    }
}

TEST(ServiceStandIns, ByDefaultEverythingSucceedsNothingIsRequiredAndEveryCallIsCounted) {
    Harness h(Options());
    auto update = std::make_shared<Seen>(), form = std::make_shared<Seen>();
    std::optional<AdInitStatus> adStatus;
    Services::Attestation().SetProviderFactory(DeviceIntegrityProviderFactory::Instance());
    Services::Consent().UpdateConsentInfo({}, Recorder(h, update));
    Services::Consent().ShowConsentFormIfRequired(Recorder(h, form));
    Services::Ads().Initialize([&](std::optional<AdInitStatus> s) { adStatus = s; });
    // This read is counted as well; it is the one that privacyStatusReads reports below.
    EXPECT_EQ(Services::Consent().privacyOptionsStatus(), PrivacyOptionsStatus::NotRequired);
    EXPECT_EQ(Services::Attestation().providerFactory(), &DeviceIntegrityProviderFactory::Instance());
    // No frame has been stepped: with default outcomes the answers arrive before each call
    // returns.
    EXPECT_TRUE(update->calls == 1 && !update->error);
    EXPECT_TRUE(form->calls == 1 && !form->error);
    EXPECT_TRUE(adStatus.has_value());
    const ServiceCallCounts& n = h.services().calls();
    EXPECT_EQ(n.attestationProviderSet, 1);
    EXPECT_EQ(n.consentInfoUpdates, 1);
    EXPECT_EQ(n.consentFormRequests, 1);
    EXPECT_EQ(n.consentFormsShown, 0) << "consent is not required";
    EXPECT_EQ(n.privacyStatusReads, 1);
    EXPECT_EQ(n.adInitializations, 1);
    EXPECT_EQ(h.services().callsOffFrameThread(), 0);
    EXPECT_TRUE(h.crashReports().empty());
}

TEST(ServiceStandIns, TheDependencyCheckContinuesOnTheFrameThreadAtTheNextFrameStartOnce) {
    for (bool worker : {false, true}) {
        SCOPED_TRACE(worker ? "completed on a worker" : "completed within the call");
        ServiceOutcomes outcomes;
        outcomes.dependencyCheck.status = DependencyStatus::Outdated;
        outcomes.dependencyCheck.onWorkerThread = worker;
        Harness h(Options(outcomes));
        auto queue = h.services().frameQueue();
        std::vector<std::pair<DependencyStatus, bool>> runs;
        ServiceTask<DependencyStatus> task = Services::Dependencies().CheckDependencies();
        // Without this wait the worker might not have completed the task yet when IsCompleted is
        // read.
        if (worker) h.services().WaitForWorkers();
        EXPECT_TRUE(task.IsCompleted());
        // The task is already complete here, and still the continuation has to go through the
        // frame queue instead of running at once.
        task.ContinueOnFrameThread([&](DependencyStatus s) { runs.emplace_back(s, queue->OnFrameThread()); });
        task.Complete(DependencyStatus::Available);  // only the first completion counts
        EXPECT_TRUE(runs.empty()) << "a continuation runs between frames, never inside the call";
        // One frame would be enough; the other two would show a continuation that runs again.
        h.Step(3);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].first, DependencyStatus::Outdated);
        EXPECT_TRUE(runs[0].second);
        EXPECT_EQ(h.services().calls().dependencyChecks, 1);
    }
    EXPECT_STREQ(DependencyStatusName(DependencyStatus::Missing), "Missing");
}

TEST(ServiceStandIns, WhenTheEngineGoesWorkersAreJoinedAndLateAnswersAreDroppedUnrun) {
    // Each token is moved into one handler, which leaves the test with only a weak pointer. An
    // expired weak pointer then proves that the handler and the work it queued were destroyed, not
    // merely skipped.
    auto queuedToken = std::make_shared<int>(0), scheduledToken = std::make_shared<int>(0),
         pausedToken = std::make_shared<int>(0);
    std::weak_ptr<int> queued = queuedToken, scheduled = scheduledToken, paused = pausedToken;
    auto ran = std::make_shared<std::atomic<int>>(0);
    {
        ServiceOutcomes outcomes;
        outcomes.consentUpdate.onWorkerThread = true;
        Harness h(Options(outcomes));
        auto queue = h.services().frameQueue();
        auto handler = [queue, ran](std::shared_ptr<int> token) {
            // Called on a worker, this puts the work into the queue, and the queued work holds a
            // copy of the token of its own.
            return [queue, ran, token](std::optional<ServiceError>) { queue->RunOnFrameThread([ran, token] { ++*ran; }); };
        };
        // Answered on a worker at once: its work waits in the queue.
        Services::Consent().UpdateConsentInfo({}, handler(std::move(queuedToken)));
        // No frame is stepped afterwards, so the work that was posted stays pending until the
        // harness is destroyed.
        h.services().WaitForWorkers();
        EXPECT_EQ(queue->pendingCount(), 1u);
        // Answered after frame time that never passes.
        h.services().outcomes().consentUpdate = {};
        // 5 s would take 20 frames of 0.25 s, and none is run.
        h.services().outcomes().consentUpdate.delaySeconds = 5;
        Services::Consent().UpdateConsentInfo({}, handler(std::move(scheduledToken)));
        // Answered by a worker that is still pausing when the engine goes.
        h.services().outcomes().consentUpdate = {};
        h.services().outcomes().consentUpdate.onWorkerThread = true;
        // The pause is there to keep the worker busy past the end of this block, so that the
        // harness has to join a running thread as it is destroyed.
        h.services().outcomes().consentUpdate.workerPauseMs = 30;
        Services::Consent().UpdateConsentInfo({}, handler(std::move(pausedToken)));
    }
    EXPECT_EQ(*ran, 0) << "no answer ran after its engine had gone";
    EXPECT_TRUE(queued.expired() && scheduled.expired() && paused.expired())
        << "nothing an answer held outlives the engine";

    // A second engine in the same process is stepped to show that no leftover work passes into its
    // frames.
    Harness next(Options());
    next.Step(2);
    EXPECT_EQ(*ran, 0);
    EXPECT_TRUE(next.crashReports().empty());
}

// ---------------------------------------------------------------- privacy options form

class PrivacyForm : public ::testing::Test {
protected:
    void SetUp() override {
        h = std::make_unique<Harness>(Options());
        ASSERT_TRUE(h->Boot("Buttons")) << h->bootError();
        h->Step();
        h->Get<Button>("Canvas/Open")->onClick.AddListener([this] { ++belowClicks; });
    }
    // Answers through the fixture's one seen, so a repeated answer shows as a count above 1.
    void Open() { Services::Consent().OpenPrivacyOptionsForm(Recorder(*h, seen)); }
    std::unique_ptr<Harness> h;
    std::shared_ptr<Seen> seen = std::make_shared<Seen>();
    int belowClicks = 0;
};

TEST_F(PrivacyForm, OpensOnTopKeepsAcrossLoadsAndClosesByItsButtonWithOneAnswer) {
    Open();
    ConsentService& consent = Services::Consent();
    EXPECT_TRUE(consent.privacyOptionsFormOpen());
    Object* form = h->Find(PrivacyOptionsOverlay::kRootName);
    ASSERT_TRUE(form);
    EXPECT_TRUE(h->engine().IsPersistent(form));
    EXPECT_GT(form->GetComponent<Canvas>()->sortingOrder, h->Get<Canvas>("Canvas")->sortingOrder);
    EXPECT_EQ(seen->calls, 0) << "the answer comes when the form is closed";

    EXPECT_FALSE(h->Click("Canvas/Open"));
    EXPECT_EQ(belowClicks, 0) << "the form's cover takes the clicks meant for the screen below";

    // Asked for again while it is up: refused, and the open form stays.
    auto second = std::make_shared<Seen>();
    // A recorder of its own keeps the refusal apart from the open form's answer, which must not
    // have come yet.
    consent.OpenPrivacyOptionsForm(Recorder(*h, second));
    ASSERT_EQ(second->calls, 1);
    ASSERT_TRUE(second->error);
    EXPECT_EQ(second->error->code, ConsentService::kFormAlreadyOpen);
    EXPECT_TRUE(consent.privacyOptionsFormOpen());

    h->LoadScene("Buttons");
    ASSERT_TRUE(h->Find("PrivacyOptionsForm/Panel/Close")) << "the form stays across a scene load";
    // The load built a new "Canvas/Open", and the listener added in SetUp went with the old one.
    h->Get<Button>("Canvas/Open")->onClick.AddListener([this] { ++belowClicks; });

    auto close = h->ScreenCenterOf("PrivacyOptionsForm/Panel/Close");
    ASSERT_TRUE(close);
    // Both clicks are made before a frame is stepped. The form is removed only at the end of the
    // closing frame, so the second click may still meet its button and must not bring a second
    // answer.
    h->PointerDown(*close);
    h->PointerUp(*close);
    h->PointerDown(*close);
    h->PointerUp(*close);  // a second click in the same frame
    h->Step();
    EXPECT_EQ(seen->calls, 1);
    EXPECT_FALSE(seen->error);
    EXPECT_TRUE(seen->onFrameThread);
    EXPECT_FALSE(consent.privacyOptionsFormOpen());
    EXPECT_FALSE(h->Find(PrivacyOptionsOverlay::kRootName)) << "gone at the end of the closing frame";
    EXPECT_TRUE(h->Click("Canvas/Open"));
    EXPECT_EQ(belowClicks, 1);

    const ServiceCallCounts& n = h->services().calls();
    // The refused request counts as a request but not as a form shown.
    EXPECT_EQ(n.privacyFormRequests, 2);
    EXPECT_EQ(n.privacyFormsShown, 1);
}

TEST_F(PrivacyForm, AFormThatFailsToShowAnswersWithItsErrorAndOpensNothing) {
    // Outcomes may still be changed on a running harness, as long as it is done before the call
    // they are meant for.
    h->services().outcomes().privacyForm.error = ServiceError{7, "form unavailable"};
    Open();
    // A form that fails has nothing to close, so its answer is there when the call returns.
    ASSERT_EQ(seen->calls, 1);
    ASSERT_TRUE(seen->error);
    EXPECT_EQ(seen->error->code, 7);
    EXPECT_EQ(seen->error->message, "form unavailable");
    EXPECT_FALSE(h->Find(PrivacyOptionsOverlay::kRootName));
    EXPECT_EQ(h->services().calls().privacyFormsShown, 0);
}

TEST_F(PrivacyForm, TheAnswerAfterClosingComesAsChosen) {
    h->services().outcomes().privacyForm.onWorkerThread = true;
    Open();
    EXPECT_TRUE(h->Click("PrivacyOptionsForm/Panel/Close"));
    // The worker may answer at any moment after the click, so nothing is checked between the click
    // and this wait.
    h->services().WaitForWorkers();
    EXPECT_EQ(seen->calls, 1);
    EXPECT_FALSE(seen->onFrameThread);
    EXPECT_EQ(h->services().answersFromWorkers(), 1);
}
