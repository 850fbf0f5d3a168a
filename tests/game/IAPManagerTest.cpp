/*
 * Boots the main scene in a test harness whose platform services answer as each test prescribes,
 * then checks how IAPManager runs its start-up and its privacy form. The start-up is a chain of
 * dependency check, consent request and advertising start; each of the two waits between them ends
 * early on certain answers and otherwise after 10 s of frame time. ServiceOutcomes fixes what a
 * service answers, when and on which thread, and is handed over before Boot. Results are read from
 * call counts, crash reports and IAPManager's public state. Frame numbers can be checked exactly
 * because the tests advance the engine themselves with Step.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <unistd.h>

#include "GameManager.h"
#include "IAPManager.h"
#include "harness/Harness.h"
#include "platform/services/PlatformServices.h"
#include "platform/services/PrivacyOptionsOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

using namespace platform;
using vf::testing::Harness;
using vf::testing::HarnessOptions;

namespace fs = std::filesystem;

namespace {

// The game's resources with the game fixtures (a battle scene) laid over them; one copy for
// the whole suite, since no test here changes it.
class SuiteResources {
public:
    // The static is built on the first call and lives until the program ends, so the returned
    // reference stays valid for every harness. A test that changed these files would change them
    // for the tests after it.
    static const fs::path& Dir() {
        static vf::testing::GameResourceCopy resources("iap");
        return resources.dir();
    }
};

// Takes the outcomes by value and moves them on, so a test keeps its own copy. With the default
// outcomes the whole start-up finishes in frame 1.
HarnessOptions Options(ServiceOutcomes services = {}) {
    HarnessOptions o;
    o.resourcesDir = SuiteResources::Dir();
    // A quarter second is exact in binary floating point, so 40 frames sum to exactly 10 s. With a
    // step such as 0.1 the expected frame numbers would depend on rounding.
    o.frameDelta = 0.25f;
    o.services = std::move(services);
    return o;
}

// Keeps the order of the reports, so comparing the whole list catches a missing, an extra and a
// reordered message alike.
std::vector<std::string> Messages(Harness& h) {
    std::vector<std::string> out;
    for (const auto& r : h.crashReports()) out.push_back(r.message);
    return out;
}

// Counts the managers in the world itself; Instance names a single object and could not show that
// a second copy is alive.
int ServicesObjects(Harness& h) {
    std::vector<IAPManager*> all;
    h.engine().world().FindObjectsOfType(all, true);
    return int(all.size());
}

// The frames in which the consent request and the advertising start went out, stepping up to
// `frames` frames after boot (0: not within them).
struct Timeline {
    // Zero can stand for "not seen" because the frame is read after a Step, when the count is at
    // least 1.
    int64_t consentRequest = 0;
    int64_t adsStart = 0;
};
Timeline StepAndWatch(Harness& h, int frames) {
    Timeline t;
    // A reference, so each pass of the loop reads the current totals rather than those from before
    // the first step.
    const ServiceCallCounts& n = h.services().calls();
    for (int i = 0; i < frames; ++i) {
        h.Step();
        int64_t frame = h.engine().time().frameCount;
        // Recorded once, when the total first leaves zero. The two tests are independent, so both
        // events can carry the same frame number, as they do in a plain start.
        if (!t.consentRequest && n.consentInfoUpdates > 0) t.consentRequest = frame;
        if (!t.adsStart && n.adInitializations > 0) t.adsStart = frame;
    }
    return t;
}

// With 0.25 s frames, a wait that starts in frame f and is never ended by an answer lasts
// until its summed frame time reaches 10 s: 40 frames later.
constexpr int64_t kTimedOut = 1 + 40;

}  // namespace

// ---------------------------------------------------------------- start-up sequence

TEST(IAPManagerStart, APlainStartSetsEverythingUpInItsFirstFrameOnceForTheWholeRun) {
    Harness h(Options());
    ASSERT_TRUE(h.Boot("Main")) << h.bootError();
    // One step is enough here: with immediate answers neither wait holds the sequence, so the
    // consent request and the advertising start both go out in this frame.
    h.Step();
    IAPManager* first = IAPManager::Instance.get();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->GDPR_initialized);
    EXPECT_NE(first->app, nullptr);
    EXPECT_TRUE(h.engine().crashReporter().uncaughtExceptionsFatal());
    EXPECT_EQ(Services::Attestation().providerFactory(), &DeviceIntegrityProviderFactory::Instance());
    EXPECT_FALSE(first->PrivacySettingsNeeded()) << "nothing leaves the machine: no privacy options to offer";

    // The counts are totals for the run, not per scene. Each must therefore still be 1 after the
    // scene changes below; a 2 would mean that a reloaded scene started a service again.
    auto expectEachServiceStartedOnce = [&] {
        const ServiceCallCounts& n = h.services().calls();
        EXPECT_EQ(n.attestationProviderSet, 1);
        EXPECT_EQ(n.dependencyChecks, 1);
        EXPECT_EQ(n.defaultAppRequests, 1);
        EXPECT_EQ(n.consentInfoUpdates, 1);
        EXPECT_EQ(n.consentFormRequests, 1);
        // A form is requested but not shown, since these outcomes do not require consent.
        EXPECT_EQ(n.consentFormsShown, 0);
        EXPECT_EQ(n.adInitializations, 1);
        EXPECT_EQ(h.services().callsOffFrameThread(), 0);
    };
    expectEachServiceStartedOnce();
    EXPECT_EQ(h.engine().routines().runningCount(), 0u) << "the sequence has ended";

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        h.LoadScene("Stage_1");
        // Twelve seconds outlast the 10 s wait, so a second sequence held up in a wait would have
        // reached its next service call by the time the counts are read.
        h.StepSeconds(12);
        ASSERT_EQ(h.activeScene(), "Stage_1");
        EXPECT_EQ(IAPManager::Instance.get(), first);
        h.LoadScene("Main");
        h.StepSeconds(12);
        EXPECT_EQ(IAPManager::Instance.get(), first) << "the copy in the scene removes itself";
        EXPECT_EQ(ServicesObjects(h), 1);
        expectEachServiceStartedOnce();
    }
    EXPECT_TRUE(h.crashReports().empty()) << ::testing::PrintToString(Messages(h));
    EXPECT_FALSE(h.FileExists("crash-reports.jsonl"));
}

// Runs one harness per row for 60 frames. The expected frames follow from the 0.25 s step: an
// answer due at time t arrives in frame t / 0.25, so a dependency answer after 3 s lets the
// consent request out in frame 12. Both columns hold the same number when consent is answered at
// once.
TEST(IAPManagerStart, OutcomesGiveTheirReportsFlagsAndTiming) {
    struct Case {
        const char* name;
        ServiceOutcomes outcomes;
        int64_t consentRequest, adsStart;  // frames
        std::vector<std::string> reports;
        bool gdpr, app;  // at the end (frame 60, 15 s)
        int consentFormRequests;
    };
    // Starts from the default outcomes and changes only what the row names, so every other service
    // answers as in a plain start.
    auto with = [](auto&& change) {
        ServiceOutcomes o;
        change(o);
        return o;
    };
    // A failed check gets the same frames as a missing answer: it is reported, but the sequence
    // still waits its full time, to frame 41. A failed consent update, in contrast, ends its wait
    // early and leaves GDPR_initialized false with no form requested.
    const Case cases[] = {
        {"dependency check fails",
         with([](auto& o) { o.dependencyCheck.status = DependencyStatus::Missing; }),
         kTimedOut, kTimedOut, {"[Custom Exception] CheckDependencies - result: Missing"}, true, false, 1},
        {"dependency check never answers",
         with([](auto& o) { o.dependencyCheck.never = true; }),
         kTimedOut, kTimedOut, {}, true, false, 1},
        {"dependency check answers after the wait",
         with([](auto& o) { o.dependencyCheck.delaySeconds = 12; }),
         kTimedOut, kTimedOut, {}, true, true, 1},
        {"dependency check answers within the wait",
         with([](auto& o) { o.dependencyCheck.delaySeconds = 3; }),
         12, 12, {}, true, true, 1},
        {"consent update fails",
         with([](auto& o) { o.consentUpdate.error = ServiceError{3, "no network"}; }),
         1, 1, {"CustomError UpdateConsentInfo - Code: 3, Message: no network"}, false, true, 0},
        {"consent update fails 2 s later: the wait ends at its next test",
         with([](auto& o) {
             o.consentUpdate.error = ServiceError{-2, "timed out"};
             // The request goes out in frame 1, at 0.25 s, so the answer is due at 2.25 s, which
             // is frame 9.
             o.consentUpdate.delaySeconds = 2;
         }),
         1, 9, {"CustomError UpdateConsentInfo - Code: -2, Message: timed out"}, false, true, 0},
        {"consent update never answers",
         with([](auto& o) { o.consentUpdate.never = true; }),
         1, kTimedOut, {}, false, true, 0},
        {"consent update succeeds after the wait",
         with([](auto& o) { o.consentUpdate.delaySeconds = 14; }),
         1, kTimedOut, {}, true, true, 1},
        {"consent form fails",
         with([](auto& o) {
             // With consent required the requested form is also shown. GDPR_initialized is
             // expected true although the form fails, because the successful update before it sets
             // the flag.
             o.consentRequired = true;
             o.consentForm.error = ServiceError{5, "form failed"};
             // Asked for in frame 1 at 0.25 s and answered at 1.25 s, hence advertising in frame
             // 5.
             o.consentForm.delaySeconds = 1;
         }),
         1, 5, {"[CustomException] UpdateConsentInfo - Code: 5, Message: form failed"}, true, true, 1},
        {"consent form left open",
         with([](auto& o) {
             o.consentRequired = true;
             // An open form holds up the advertising only until the wait times out, 40 frames
             // after frame 1.
             o.consentForm.never = true;
         }),
         1, kTimedOut, {}, true, true, 1},
        {"advertising starts without a status",
         with([](auto& o) { o.adInit.withStatus = false; }),
         1, 1, {"[Custom Exception] InitializeAds - initstatus is null"}, true, true, 1},
        {"advertising never answers",
         with([](auto& o) { o.adInit.never = true; }),
         1, 1, {}, true, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h(Options(c.outcomes));
        ASSERT_TRUE(h.Boot("Main")) << h.bootError();
        // Sixty frames are 15 s, enough for the latest answer in the table: the consent update
        // asked at 0.25 s and answered at 14.25 s, in frame 57.
        Timeline t = StepAndWatch(h, 60);
        EXPECT_EQ(t.consentRequest, c.consentRequest);
        EXPECT_EQ(t.adsStart, c.adsStart);
        EXPECT_EQ(Messages(h), c.reports);
        // Ends the test here if there is no manager, since the next lines read through Instance.
        ASSERT_TRUE(IAPManager::Instance);
        EXPECT_EQ(IAPManager::Instance->GDPR_initialized, c.gdpr);
        EXPECT_EQ(IAPManager::Instance->app != nullptr, c.app);
        // The same column serves both checks: a row that ends without an app must also end with
        // the fatal setting off.
        EXPECT_EQ(h.engine().crashReporter().uncaughtExceptionsFatal(), c.app) << "switched on with the services";
        const ServiceCallCounts& n = h.services().calls();
        EXPECT_EQ(n.consentInfoUpdates, 1);
        EXPECT_EQ(n.consentFormRequests, c.consentFormRequests);
        // Decided by consentRequired alone; a form that fails or stays open still counts as shown.
        EXPECT_EQ(n.consentFormsShown, c.outcomes.consentRequired ? 1 : 0);
        EXPECT_EQ(n.adInitializations, 1);
    }
}

TEST(IAPManagerStart, ALateDependencyAnswerStillFinishesItsSetUp) {
    ServiceOutcomes o;
    o.dependencyCheck.delaySeconds = 12;
    Harness h(Options(o));
    ASSERT_TRUE(h.Boot("Main")) << h.bootError();
    // 47 frames, one short of the answer at 12 s. Advertising has started by now, while the app
    // and the fatal setting still wait for the check.
    h.StepSeconds(11.75f);  // the sequence went on at 10.25 s
    EXPECT_EQ(h.services().calls().adInitializations, 1);
    EXPECT_EQ(IAPManager::Instance->app, nullptr);
    EXPECT_FALSE(h.engine().crashReporter().uncaughtExceptionsFatal());
    h.Step();  // 12 s
    EXPECT_NE(IAPManager::Instance->app, nullptr);
    EXPECT_TRUE(h.engine().crashReporter().uncaughtExceptionsFatal());
    EXPECT_TRUE(h.crashReports().empty()) << ::testing::PrintToString(Messages(h));
}

TEST(IAPManagerStart, UnderTheFrameCapEvenTheLongestFramesWaitTenSecondsOfFrameTime) {
    ServiceOutcomes o;
    o.dependencyCheck.never = true;
    o.consentUpdate.never = true;
    HarnessOptions ho = Options(o);
    ho.frameDelta = 2.0f;  // asked for; each frame lasts the engine's longest frame
    Harness h(ho);
    ASSERT_TRUE(h.Boot("Main")) << h.bootError();
    // A wait that begins in frame f adds one frame time per frame and ends at the first resume
    // at which the sum has reached 10 s.
    const float longest = TimeState::kMaximumDeltaTime;
    // Repeats the wait's sum in float, one addition per frame, instead of dividing 10 by the frame
    // time. Rounding could otherwise put the expected end one frame off. It returns the first
    // frame in which the sum has reached 10.
    auto end = [&](int64_t start) {
        float sum = 0;
        int64_t frame = start;
        for (; sum < 10; ++frame) sum += longest;
        return frame;
    };
    // The waits follow one another: the second begins in the frame in which the first gives up, so
    // its start is the first one's end.
    const int64_t consent = end(1), ads = end(consent);
    ASSERT_GE(consent, 31) << "10 s take at least 30 capped frames";
    // Five frames more than needed, so that a late advertising start shows up as a wrong frame
    // number instead of 0.
    Timeline t = StepAndWatch(h, int(ads) + 5);
    EXPECT_EQ(t.consentRequest, consent);
    EXPECT_EQ(t.adsStart, ads);
    EXPECT_TRUE(h.crashReports().empty());
}

TEST(IAPManagerStart, AnswersGivenOnWorkerThreadsDoTheirWorkOnTheFrameThread) {
    ServiceOutcomes o;
    o.dependencyCheck.onWorkerThread = true;
    o.consentUpdate.onWorkerThread = true;
    o.consentForm.onWorkerThread = true;
    o.consentForm.error = ServiceError{8, "form refused"};
    o.adInit.onWorkerThread = true;
    o.adInit.withStatus = false;
    Harness h(Options(o));
    ASSERT_TRUE(h.Boot("Main")) << h.bootError();
    IAPManager* m = IAPManager::Instance.get();
    ASSERT_TRUE(m);
    const ServiceCallCounts& n = h.services().calls();

    // Each answer is given on a worker and waits in the queue until the next frame starts.
    h.services().WaitForWorkers();
    // The worker has answered, but its continuation is only queued. The app must still be null,
    // because nothing has run on the frame thread since.
    EXPECT_EQ(h.services().frameQueue()->pendingCount(), 1u);
    EXPECT_EQ(m->app, nullptr);
    h.Step();  // frame 1: the check's continuation, then the consent request from the routine
    EXPECT_NE(m->app, nullptr);
    EXPECT_EQ(n.consentInfoUpdates, 1);

    h.services().WaitForWorkers();
    // The flag and the form request both belong to the continuation of the consent answer, so
    // neither may change before the next Step.
    EXPECT_FALSE(m->GDPR_initialized);
    EXPECT_EQ(n.consentFormRequests, 0);
    h.Step();
    EXPECT_TRUE(m->GDPR_initialized);
    EXPECT_EQ(n.consentFormRequests, 1);

    h.services().WaitForWorkers();
    EXPECT_TRUE(h.crashReports().empty()) << "the report is made on the frame thread";
    EXPECT_EQ(n.adInitializations, 0);
    // The queue runs before the routine resumes, so a single step both reports the form error and
    // lets the sequence go on to advertising.
    h.Step();
    EXPECT_EQ(Messages(h), std::vector<std::string>{"[CustomException] UpdateConsentInfo - Code: 8, Message: form refused"});
    EXPECT_EQ(n.adInitializations, 1) << "the error ended the consent wait at its next test";

    h.services().WaitForWorkers();
    // Still the form's report alone; the missing advertising status has been answered on the
    // worker but is not yet handled.
    EXPECT_EQ(h.crashReports().size(), 1u);
    h.Step();
    EXPECT_EQ(h.crashReports().size(), 2u);
    EXPECT_EQ(h.crashReports().back().message, "[Custom Exception] InitializeAds - initstatus is null");

    // One each from the dependency check, the consent update, the consent form and the advertising
    // start.
    EXPECT_EQ(h.services().answersFromWorkers(), 4);
    EXPECT_EQ(h.services().callsOffFrameThread(), 0);
}

TEST(IAPManagerStart, ARestartDropsTheOldEnginesAnswersAndStartsOnceMore) {
    ServiceOutcomes o;
    o.consentUpdate.onWorkerThread = true;
    o.consentUpdate.workerPauseMs = 20;  // still on its way when the engine goes
    o.adInit.delaySeconds = 30;          // scheduled past the engine's end
    Harness h(Options(o));
    ASSERT_TRUE(h.Boot("Main")) << h.bootError();
    h.Step();
    ASSERT_EQ(h.services().calls().consentInfoUpdates, 1);

    ASSERT_TRUE(h.Restart("Main")) << h.bootError();
    ASSERT_TRUE(IAPManager::Instance);
    EXPECT_EQ(ServicesObjects(h), 1);
    EXPECT_FALSE(IAPManager::Instance->GDPR_initialized);
    // The first step sends the new engine's consent request, the wait lets its worker answer, and
    // the second step handles that answer. With one step fewer the flag would still be false.
    h.Step();
    h.services().WaitForWorkers();
    h.Step();
    EXPECT_TRUE(IAPManager::Instance->GDPR_initialized);
    // Taken after the restart, since the counts begin again with the new engine: the old one had
    // already made its own consent request.
    const ServiceCallCounts& n = h.services().calls();
    EXPECT_EQ(n.dependencyChecks, 1);
    EXPECT_EQ(n.consentInfoUpdates, 1);
    EXPECT_EQ(n.consentFormRequests, 1) << "the old engine's answer did not reach the new one";
    EXPECT_TRUE(h.crashReports().empty()) << ::testing::PrintToString(Messages(h));
}

// ---------------------------------------------------------------- privacy options

TEST(IAPManagerPrivacy, PrivacySettingsAreNeededOnlyAfterConsentWasSetUpAndWhenTheStatusSaysRequired) {
    struct Case {
        bool consentFails;
        PrivacyOptionsStatus status;
        bool needed;
        int statusReads;
    };
    const Case cases[] = {
        {true, PrivacyOptionsStatus::Required, false, 0},
        {false, PrivacyOptionsStatus::Undetermined, false, 1},
        {false, PrivacyOptionsStatus::NotRequired, false, 1},
        {false, PrivacyOptionsStatus::Required, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.consentFails ? "consent failed, " : "") + PrivacyOptionsStatusName(c.status));
        ServiceOutcomes o;
        o.privacyOptionsStatus = c.status;
        if (c.consentFails) o.consentUpdate.error = ServiceError{1, "no"};
        Harness h(Options(o));
        ASSERT_TRUE(h.Boot("Main")) << h.bootError();
        h.Step();
        // Start-up itself must not read the status, so the reads counted below come from the
        // single call that follows.
        EXPECT_EQ(h.services().calls().privacyStatusReads, 0);
        EXPECT_EQ(IAPManager::InstancePrivacySettingsNeeded(), c.needed);
        EXPECT_EQ(h.services().calls().privacyStatusReads, c.statusReads);
    }
}

// The main screen with a privacy button bound the way the settings panel binds it.
class PrivacyButton : public ::testing::Test {
protected:
    // Overwrites the privacy status of the outcomes passed in and keeps the rest, so a test needs
    // to set only the form's behaviour. The button is also given to GameManager, through which it
    // is turned off and on around the form.
    void Boot(ServiceOutcomes o = {}) {
        o.privacyOptionsStatus = PrivacyOptionsStatus::Required;
        h = std::make_unique<Harness>(Options(o));
        ASSERT_TRUE(h->Boot("Main")) << h->bootError();
        h->Step();
        Object* canvas = h->Find("Canvas");
        ASSERT_TRUE(canvas);
        Object* o2 = Object::Create("PrivacySettings", &canvas->transform());
        o2->transform().isRect = true;
        o2->transform().sizeDelta = {300, 100};
        o2->transform().anchoredPosition = {-700, -400};  // clear of the form's panel
        o2->AddComponent<Image>();
        button = o2->AddComponent<Button>();
        button->onClick.AddListener([] { IAPManager::InstanceShowPrivacyOptionsForm(); });
        ASSERT_TRUE(GameManager::Instance);
        GameManager::Instance->PrivacySettingsButton = button;
        // A fatal assertion leaves only this helper, not the calling test.
        ASSERT_TRUE(IAPManager::InstancePrivacySettingsNeeded());
    }
    // Looks for the form's root object by name, so it tells whether the form exists in the scene,
    // not whether it has been answered.
    bool FormOpen() { return h->Find(PrivacyOptionsOverlay::kRootName) != nullptr; }
    std::unique_ptr<Harness> h;
    Button* button = nullptr;
};

TEST_F(PrivacyButton, TheFormOpensOnTheButtonAndClosesByItsOwnButtonWithOneDismissal) {
    Boot();
    ASSERT_TRUE(h->Click("Canvas/PrivacySettings"));
    EXPECT_TRUE(FormOpen());
    EXPECT_FALSE(button->interactable) << "the privacy button takes no clicks while the form is up";
    EXPECT_FALSE(h->Click("Canvas/PrivacySettings")) << "the form's cover takes the press";
    EXPECT_EQ(h->services().calls().privacyFormRequests, 1) << "a second click cannot reach the form";

    ASSERT_TRUE(h->Click("PrivacyOptionsForm/Panel/Close"));
    EXPECT_FALSE(FormOpen());
    EXPECT_TRUE(button->interactable);
    button->interactable = false;  // a second dismissal would turn it on again
    h->Step(4);
    EXPECT_FALSE(button->interactable);
    // Turned on again by hand, because the click that reopens the form needs a working button.
    button->interactable = true;
    EXPECT_TRUE(h->crashReports().empty()) << ::testing::PrintToString(Messages(*h));

    // The form can be opened again.
    ASSERT_TRUE(h->Click("Canvas/PrivacySettings"));
    EXPECT_TRUE(FormOpen());
    EXPECT_EQ(h->services().calls().privacyFormsShown, 2);
}

TEST_F(PrivacyButton, AFormErrorIsReportedAndTheButtonWorksAgain) {
    ServiceOutcomes o;
    o.privacyForm.error = ServiceError{9, "no form to show"};
    Boot(o);
    // The error comes back within the click, so the button is already on again and the report made
    // without a further Step.
    ASSERT_TRUE(h->Click("Canvas/PrivacySettings"));
    EXPECT_FALSE(FormOpen());
    EXPECT_TRUE(button->interactable);
    EXPECT_EQ(Messages(*h),
              std::vector<std::string>{"[Custom Exception] ShowPrivacyOptionsForm - Error Code: 9, Message: no form to show"});
}

TEST_F(PrivacyButton, ADismissalFromAWorkerTurnsTheButtonOnInTheNextFrame) {
    ServiceOutcomes o;
    o.privacyForm.onWorkerThread = true;
    Boot(o);
    ASSERT_TRUE(h->Click("Canvas/PrivacySettings"));
    ASSERT_TRUE(h->Click("PrivacyOptionsForm/Panel/Close"));
    // Closing the form hands the dismissal to a worker. After this call it sits in the queue, and
    // the button stays off until the next frame starts.
    h->services().WaitForWorkers();
    EXPECT_FALSE(button->interactable);
    h->Step();
    EXPECT_TRUE(button->interactable);
}

TEST_F(PrivacyButton, ADismissalInABattleSceneLeavesTheMissingMenuAlone) {
    Boot();
    ASSERT_TRUE(h->Click("Canvas/PrivacySettings"));
    // The fixture's button pointer refers to an object of the main scene, so nothing after this
    // load may read through it. GameManager's own reference tests false once that object is gone.
    h->LoadScene("Stage_1");
    ASSERT_EQ(h->activeScene(), "Stage_1");
    EXPECT_FALSE(GameManager::Instance->PrivacySettingsButton) << "the main screen has gone";
    ASSERT_TRUE(h->Click("PrivacyOptionsForm/Panel/Close")) << "the form stays across the load";
    h->Step();
    EXPECT_FALSE(FormOpen());
    EXPECT_TRUE(GameManager::Instance);
    EXPECT_TRUE(h->crashReports().empty()) << ::testing::PrintToString(Messages(*h));
}

TEST_F(PrivacyButton, WithoutAServicesObjectNothingIsNeededAndTheClickDoesNothing) {
    Boot();
    Object::Destroy(&IAPManager::Instance->object());
    // The removal is complete only after a step; then Instance tests false.
    h->Step();
    ASSERT_FALSE(IAPManager::Instance);
    EXPECT_FALSE(IAPManager::InstancePrivacySettingsNeeded());
    // The press still reaches the button and runs its listener. The static call finds no manager,
    // so no form is requested and the button is not turned off.
    ASSERT_TRUE(h->Click("Canvas/PrivacySettings"));
    EXPECT_FALSE(FormOpen());
    EXPECT_TRUE(button->interactable);
    EXPECT_EQ(h->services().calls().privacyFormRequests, 0);
    EXPECT_TRUE(h->crashReports().empty()) << ::testing::PrintToString(Messages(*h));
}

TEST_F(PrivacyButton, WithoutAGameManagerTheFormStillOpensAndCloses) {
    Boot();
    Object::Destroy(&GameManager::Instance->object());
    h->Step();
    ASSERT_FALSE(GameManager::Instance);
    // Called directly, with no GameManager to turn a button off or on; opening and closing the
    // form must not depend on one.
    IAPManager::InstanceShowPrivacyOptionsForm();
    EXPECT_TRUE(FormOpen());
    ASSERT_TRUE(h->Click("PrivacyOptionsForm/Panel/Close"));
    EXPECT_FALSE(FormOpen());
    EXPECT_TRUE(h->crashReports().empty()) << ::testing::PrintToString(Messages(*h));
}
