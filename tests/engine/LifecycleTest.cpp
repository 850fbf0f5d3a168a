/*
 * Checks the order in which the engine creates, starts, updates and destroys components, and how
 * routines run between frames. Probe components from fixture scenes write entries such as
 * "local.Start" to one global log, and the tests count entries or compare their positions.
 * Creation calls happen at once, starts and updates happen in stepped frames, and destruction
 * waits for the end of a frame. The routine tests use a small component with a log of its own.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Probe.h"
#include "harness/Harness.h"
#include "platform/EntryPoints.h"
#include "platform/io/Template.h"

using namespace platform;
using vf::testing::Harness;
using vf::testing::HarnessOptions;
using vf::testing::Probe;
using vf::testing::ProbeLog;

namespace {

HarnessOptions Fixtures() {
    HarnessOptions o;
    o.resourcesDir = vf::testing::FixtureResources();
    return o;
}

int Count(const std::string& entry) { return int(std::count(ProbeLog().begin(), ProbeLog().end(), entry)); }
// An absent entry gives the size of the log and so ranks behind all present ones. It can therefore
// not pass as having come before something that did happen.
size_t IndexOf(const std::string& entry) {
    auto it = std::find(ProbeLog().begin(), ProbeLog().end(), entry);
    return size_t(it - ProbeLog().begin());
}

class Lifecycle : public ::testing::Test {
protected:
    // The log is global and outlives each harness, so entries of an earlier test would distort the
    // counts.
    void SetUp() override { ProbeLog().clear(); }
};

TEST_F(Lifecycle, StartRunsOnceAndNeverForAComponentThatWasNeverActive) {
    Harness h(Fixtures());
    ASSERT_TRUE(h.Boot("First")) << h.bootError();
    EXPECT_EQ(Count("hidden.Awake"), 0) << "an inactive object gets no creation call";
    // Three updates in three frames show that a component gets its first update in the same frame
    // as its start.
    h.Step(3);
    EXPECT_EQ(Count("local.Start"), 1);
    EXPECT_EQ(Count("local.Update"), 3);
    EXPECT_EQ(Count("hidden.Start"), 0);

    // Awake and OnEnable run inside SetActive, before any step; Start waits for the next frame.
    h.Find("Local/Hidden")->SetActive(true);
    EXPECT_EQ(Count("hidden.Awake"), 1);
    EXPECT_EQ(Count("hidden.OnEnable"), 1);
    h.Step();
    // Going off and on again repeats only the enable and disable calls. Awake and Start stay at
    // one for the life of the component.
    h.Find("Local/Hidden")->SetActive(false);
    h.Find("Local/Hidden")->SetActive(true);
    h.Step();
    EXPECT_EQ(Count("hidden.Awake"), 1);
    EXPECT_EQ(Count("hidden.Start"), 1);
    EXPECT_EQ(Count("hidden.OnEnable"), 2);
    EXPECT_EQ(Count("hidden.OnDisable"), 1);
}

TEST_F(Lifecycle, KeptObjectSurvivesALoadAndItsSecondCopyRemovesItselfBeforeStarting) {
    Harness h(Fixtures());
    ASSERT_TRUE(h.Boot("First")) << h.bootError();
    h.Step();
    Probe* keeper = h.Get<Probe>("Keeper");
    // Held by Ref because the load destroys it, and a Ref can then be asked whether its object is
    // still there. The keeper survives, so a plain pointer to it stays valid.
    Ref<Probe> local = h.Get<Probe>("Local");
    ASSERT_TRUE(keeper && local);
    EXPECT_EQ(local->target.get(), &keeper->object());

    // From here on the counts cover only the load, which is why keeper.Awake is expected to be 0
    // below.
    ProbeLog().clear();
    h.LoadScene("Second");
    EXPECT_EQ(h.activeScene(), "Second");
    EXPECT_FALSE(local) << "objects of the old scene are gone";
    EXPECT_EQ(Count("local.OnDestroy"), 1);
    EXPECT_EQ(Count("copy.Awake"), 1);
    EXPECT_EQ(Count("copy.Start"), 0) << "a copy that destroys itself in its creation call never starts";
    EXPECT_EQ(Count("copy.Update"), 0);
    // No step was taken since the load, so LoadScene itself has to run the newcomer's start.
    EXPECT_EQ(Count("new.Start"), 1);

    std::vector<Probe*> probes;
    h.engine().world().FindObjectsOfType(probes, true);
    ASSERT_EQ(probes.size(), 2u) << "the kept object and the newcomer";
    EXPECT_EQ(h.Get<Probe>("Keeper"), keeper);
    EXPECT_TRUE(h.engine().IsPersistent(&keeper->object()));
    h.Step();
    EXPECT_EQ(Count("keeper.Awake"), 0);
    // One update comes with the load and one with the step above.
    EXPECT_GE(Count("keeper.Update"), 2);
}

TEST_F(Lifecycle, SceneLoadedComesAfterCreationCallsAndBeforeStarts) {
    Harness h(Fixtures());
    ASSERT_TRUE(h.Boot("First")) << h.bootError();
    h.Step();
    std::string seen;
    // The handler writes to the same log as the probes, so its place among their calls can be
    // compared.
    h.engine().AddSceneLoadedHandler([&](const Scene& s, LoadSceneMode) {
        seen = s.name();
        ProbeLog().push_back("sceneLoaded");
    });
    ProbeLog().clear();
    h.LoadScene("Second");
    EXPECT_EQ(seen, "Second");
    EXPECT_LT(IndexOf("new.Awake"), IndexOf("sceneLoaded"));
    EXPECT_LT(IndexOf("new.OnEnable"), IndexOf("sceneLoaded"));
    EXPECT_LT(IndexOf("sceneLoaded"), IndexOf("new.Start"));
    EXPECT_LT(IndexOf("new.Start"), IndexOf("new.Update"));
}

TEST_F(Lifecycle, DestructionWaitsForTheEndOfTheFrame) {
    Harness h(Fixtures());
    ASSERT_TRUE(h.Boot("First")) << h.bootError();
    h.Step();
    Ref<Object> local = h.Find("Local");
    Ref<Object> hidden = h.Find("Local/Hidden");
    Ref<Probe> probe = h.Get<Probe>("Local");
    // Only marks the object: references stay valid and OnDestroy does not run until the frame is
    // finished.
    Object::Destroy(local.get());
    EXPECT_TRUE(local) << "still there until the frame ends";
    EXPECT_EQ(Count("local.OnDestroy"), 0);
    h.Step();
    EXPECT_FALSE(local);
    EXPECT_FALSE(hidden) << "children go with their parent";
    EXPECT_FALSE(probe);
    // After destruction a Ref tests false and equals null, and reaching through it throws instead
    // of touching freed memory.
    EXPECT_EQ(probe, nullptr);
    EXPECT_THROW((void)probe->label, MissingReference);
    EXPECT_EQ(Count("local.OnDisable"), 1);
    EXPECT_EQ(Count("local.OnDestroy"), 1);
    EXPECT_EQ(Count("hidden.OnDestroy"), 0) << "never created, never destroyed";
    EXPECT_EQ(h.Find("Local"), nullptr);
}

TEST_F(Lifecycle, DelayedDestructionGoesByFrameTime) {
    Harness h(Fixtures());
    h.SetFrameDelta(0.1f);
    ASSERT_TRUE(h.Boot("First")) << h.bootError();
    Ref<Object> local = h.Find("Local");
    // At 0.1 s a frame, three steps make 0.3 s and fall short of the 0.35 s delay; the fourth
    // reaches 0.4 s.
    Object::Destroy(local.get(), 0.35f);
    h.Step(3);
    EXPECT_TRUE(local);
    h.Step();
    EXPECT_FALSE(local);
}

TEST_F(Lifecycle, TemplateInstanceIsCreatedAtOnceUnderItsParent) {
    Harness h(Fixtures());
    ASSERT_TRUE(h.Boot("First")) << h.bootError();
    const Template* t = ResourceLoader::Load<Template>("Prefabs/Unit");
    ASSERT_NE(t, nullptr);
    Object* parent = h.Find("Local");
    // Moving the parent tells world from local coordinates: a position taken as local would end at
    // x = 13 and not at 3.
    parent->transform().localPosition = {10, 0, 0};
    Object* unit = Object::Instantiate(*t, Vec3{3, 4, 0}, &parent->transform());
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(Count("unit.Awake"), 1) << "creation calls run before Instantiate returns";
    EXPECT_EQ(Count("unit.Start"), 0);
    EXPECT_EQ(unit->transform().parent(), &parent->transform());
    EXPECT_EQ(unit->transform().position(), (Vec3{3, 4, 0}));
    // A reference within the template must point to the new instance's own child, not to the
    // template's.
    EXPECT_EQ(unit->GetComponent<Probe>()->target.get(), &unit->transform().Find("AttackPoint")->object());
    EXPECT_EQ(Object::FindWithTag("Ally"), unit);
    h.Step();
    EXPECT_EQ(Count("unit.Start"), 1);
}

// ---------------------------------------------------------------- routines

class Runner : public Component {
public:
    // Has to be set before the first frame, because Update writes through it without a check.
    std::vector<std::string>* log = nullptr;
    int updates = 0;
    void Update() override { log->push_back("update " + std::to_string(++updates)); }
    // Runs up to each co_await and then gives control back, so the three entries fall into three
    // separate turns: the call that starts it and the two frames after.
    Routine Steps() {
        log->push_back("step 1");
        co_await NextFrame();
        log->push_back("step 2");
        co_await NextFrame();
        log->push_back("step 3");
    }
    Routine Wait(float seconds) {
        co_await Seconds(seconds);
        // Logs the time in hundredths of a second. Adding 0.5 rounds, so a float sum slightly
        // under 0.4 still gives 40 and not 39.
        log->push_back("waited at " + std::to_string(int(Time::time() * 100 + 0.5f)));
    }
};

TEST(Routines, FirstStepRunsAtOnceAndLaterStepsResumeAfterUpdate) {
    Harness h;
    std::vector<std::string> log;
    Object* o = Object::Create("Runner");
    auto* r = o->AddComponent<Runner>();
    r->log = &log;
    h.Step();  // starts the component
    log.clear();
    RoutineHandle handle = r->StartCoroutine(r->Steps());
    EXPECT_EQ(log, (std::vector<std::string>{"step 1"}));
    EXPECT_TRUE(handle.IsRunning());
    h.Step();
    h.Step();
    // The numbering starts at 2 because update 1 ran in the starting frame and was cleared. In
    // each frame the update comes first and the routine after it.
    EXPECT_EQ(log, (std::vector<std::string>{"step 1", "update 2", "step 2", "update 3", "step 3"}));
    EXPECT_FALSE(handle.IsRunning());
}

TEST(Routines, SecondsWaitsByFrameTime) {
    HarnessOptions opts;
    opts.frameDelta = 0.1f;
    Harness h(opts);
    std::vector<std::string> log;
    auto* r = Object::Create("Runner")->AddComponent<Runner>();
    r->log = &log;
    h.Step();
    log.clear();
    // The wait is due at 0.1 + 0.25 = 0.35 s. The frames at 0.2 and 0.3 are too early, so it
    // resumes at 0.4 and logs 40.
    r->StartCoroutine(r->Wait(0.25f));  // at t = 0.1
    h.Step(2);
    EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](auto& s) { return s.starts_with("waited"); }));
    h.Step();
    // Being the last entry also shows that the routine resumed after that frame's update.
    EXPECT_EQ(log.back(), "waited at 40");
}

TEST(Routines, EndWithTheirObjectOrWhenStopped) {
    Harness h;
    std::vector<std::string> log;
    Object* o = Object::Create("Runner");
    auto* r = o->AddComponent<Runner>();
    r->log = &log;
    h.Step();
    RoutineHandle stopped = r->StartCoroutine(r->Steps());
    // Stopping takes effect at once, with no frame in between; so does deactivation below.
    r->StopCoroutine(stopped);
    EXPECT_FALSE(stopped.IsRunning());

    RoutineHandle deactivated = r->StartCoroutine(r->Steps());
    o->SetActive(false);
    EXPECT_FALSE(deactivated.IsRunning()) << "deactivating the object ends its routines";
    // The object has to be active again for the next routine to run. The routine ended above does
    // not come back with it.
    o->SetActive(true);

    RoutineHandle destroyed = r->StartCoroutine(r->Steps());
    Object::Destroy(o);
    // The object lives through the first of these frames, which takes the routine to step 2, and
    // is gone before the frame that would log step 3.
    h.Step(3);
    EXPECT_FALSE(destroyed.IsRunning());
    // It still ran in the frame of the Destroy call, but not after the object went.
    EXPECT_EQ(std::count(log.begin(), log.end(), "step 3"), 0);
    // Stopped, deactivated and destroyed routines must all have left the scheduler, not merely
    // report that they no longer run.
    EXPECT_EQ(h.engine().routines().runningCount(), 0u);
}

TEST(Routines, AnExceptionInARoutineIsReportedAndTheFrameGoesOn) {
    struct Thrower : Component {
        Routine Fail() {
            // Suspending first moves the throw into a later frame, where the engine resumes the
            // routine. Otherwise it would happen during the test's own StartCoroutine call.
            co_await NextFrame();
            throw std::runtime_error("boom");
        }
    };
    Harness h;
    auto* t = Object::Create("Thrower")->AddComponent<Thrower>();
    h.Step();
    t->StartCoroutine(t->Fail());
    // The first frame meets the exception. The second shows that frames go on and that the failed
    // routine is not resumed or reported again.
    h.Step(2);
    EXPECT_EQ(h.CountReports("boom"), 1);
    EXPECT_EQ(h.engine().routines().runningCount(), 0u);
}

}  // namespace
