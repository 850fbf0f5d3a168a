// Sprite animation: state choice by parameters, frames on the sprite renderer, and the rules of
// animation events (once each, in order, never after the object is switched off).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "harness/Harness.h"
#include "platform/anim/Animator.h"
#include "platform/core/Registry.h"
#include "platform/io/Template.h"
#include "platform/render/SpriteRenderer.h"

using namespace platform;
using vf::testing::Harness;
using vf::testing::HarnessOptions;

namespace {

struct Fired {
    std::string name;
    int64_t frame;
    bool operator==(const Fired&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Fired& f) { return os << f.name << "@" << f.frame; }

// Logs the animation events it receives. "Release" switches its object off, as a pooled effect
// does at the end of its run; "GoIdle" ends an attack by setting "status" back to 0; with
// restartOnEnable, every activation restarts the current state from its start.
class AnimProbe : public Component {
public:
    bool restartOnEnable = false;
    int statusOnUpdate = -1;  // set once by the next Update
    std::vector<Fired> log;

    void Update() override {
        if (statusOnUpdate < 0) return;
        GetComponent<Animator>()->SetInteger("status", statusOnUpdate);
        statusOnUpdate = -1;
    }

    void OnEnable() override {
        if (!restartOnEnable) return;
        auto* a = GetComponent<Animator>();
        a->Play(a->currentStateName(), 0, 0);
        a->Evaluate(0);
    }
    void Record(const char* name) { log.push_back({name, engine().time().frameCount}); }
    template <const char* Name>
    void Logged() { Record(Name); }
    void Release() {
        Record("Release");
        object().SetActive(false);
    }
    void GoIdle() {
        Record("GoIdle");
        GetComponent<Animator>()->SetInteger("status", 0);
    }
    std::vector<std::string> names() const {
        std::vector<std::string> n;
        for (const Fired& f : log) n.push_back(f.name);
        return n;
    }
};

constexpr char kZero[] = "Zero", kA[] = "A", kB[] = "B", kC[] = "C", kWrap[] = "Wrap", kBegin[] = "Begin",
               kHit[] = "Hit", kLate[] = "Late", kFinish[] = "Finish";

const ComponentType<AnimProbe> kAnimProbeType("AnimProbe", [](auto& t) {
    t.Field("restartOnEnable", &AnimProbe::restartOnEnable);
    t.Operation("Zero", &AnimProbe::Logged<kZero>);
    t.Operation("A", &AnimProbe::Logged<kA>);
    t.Operation("B", &AnimProbe::Logged<kB>);
    t.Operation("C", &AnimProbe::Logged<kC>);
    t.Operation("Wrap", &AnimProbe::Logged<kWrap>);
    t.Operation("Begin", &AnimProbe::Logged<kBegin>);
    t.Operation("Hit", &AnimProbe::Logged<kHit>);
    t.Operation("Late", &AnimProbe::Logged<kLate>);
    t.Operation("Finish", &AnimProbe::Logged<kFinish>);
    t.Operation("Release", &AnimProbe::Release);
    t.Operation("GoIdle", &AnimProbe::GoIdle);
});

HarnessOptions AnimationScene(float frameDelta = 1.0f / 60) {
    HarnessOptions o;
    o.resourcesDir = vf::testing::FixtureResources();
    o.scene = "Animation";
    o.frameDelta = frameDelta;
    return o;
}

const Sprite* Frame(Harness& h, int i) { return *h.engine().resources().Load<Sprite>("Sprites/Anim/f" + std::to_string(i)); }

TEST(AnimationEvents, FireOnceEachInOrderOverLongFramesAndLoopWraps) {
    // The looping clip lasts 3/7 s; its events (Zero at 0, A, B, C, Wrap at the very end) are
    // written out of order. Frames as long as the 1/3 s cap cross a wrap in most frames.
    struct Case {
        float delta;
        int frames;
    };
    const Case cases[] = {{1.0f / 60, 150}, {1.0f / 3, 8}, {1.0f, 8} /* cut to 1/3 s */, {0.07f, 35}, {0.29f, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE("frame delta " + std::to_string(c.delta));
        Harness h(AnimationScene(c.delta));
        ASSERT_TRUE(h.booted()) << h.bootError();
        const double dt = std::min(c.delta, 1.0f / 3), length = 3.0 / 7;
        h.Step(c.frames);

        // Every occurrence up to the time played, in the frame that passes it.
        const std::pair<const char*, double> events[] = {{kZero, 0}, {kA, 0.043}, {kB, 0.137}, {kC, 0.291}, {kWrap, length}};
        const double played = dt * c.frames;
        std::vector<Fired> expected;
        for (int pass = 0; pass * length <= played; ++pass)
            for (auto [name, t] : events) {
                double at = pass * length + t;
                if (at > played) break;
                double frames = at / dt;
                ASSERT_TRUE(at == 0 || std::fabs(frames - std::round(frames)) > 1e-3) << "fixture too near a frame edge";
                expected.push_back({name, std::max<int64_t>(1, int64_t(std::ceil(frames)))});
            }
        EXPECT_EQ(h.Get<AnimProbe>("Looper")->log, expected);
        EXPECT_GT(expected.size(), 20u);
        // An event no component handles is reported once, not at every pass.
        EXPECT_EQ(h.CountReports("\"Unheard\" of clip 'Animations/Clips/loop' reaches no component of 'Looper'"), 1);
    }
}

TEST(AnimationEvents, NoneFireAfterTheObjectIsSwitchedOffAndActivationRestartsTheRun) {
    Harness h(AnimationScene(1.0f / 3));
    ASSERT_TRUE(h.booted()) << h.bootError();
    Object* effect = h.Find("Effect");
    auto* probe = effect->GetComponent<AnimProbe>();
    auto* anim = effect->GetComponent<Animator>();
    auto* sr = effect->GetComponent<SpriteRenderer>();
    // Activation restarted the run and evaluated it at once: first frame, event at time 0.
    EXPECT_EQ(probe->names(), (std::vector<std::string>{"Begin"}));
    EXPECT_EQ(sr->sprite, Frame(h, 0));

    // One long frame passes Hit, Release and Late; Release switches the effect off, so Late
    // (and Finish, later on) never fire.
    h.Step();
    EXPECT_EQ(probe->names(), (std::vector<std::string>{"Begin", "Hit", "Release"}));
    EXPECT_FALSE(effect->activeSelf());
    h.Step(5);
    EXPECT_EQ(probe->log.size(), 3u);

    // Back from the pool: the run starts over from its first frame, whatever the last run
    // reached, and each event fires once again in its own frame.
    probe->log.clear();
    h.SetFrameDelta(0.03f);
    int64_t f = h.engine().time().frameCount;
    effect->SetActive(true);
    EXPECT_EQ(sr->sprite, Frame(h, 0));
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0);
    h.Step(4);  // 0.12 s
    EXPECT_EQ(sr->sprite, Frame(h, 1));
    EXPECT_EQ(probe->log, (std::vector<Fired>{{"Begin", f}, {"Hit", f + 4}}));

    // Switched off from outside in the middle of the run: time stands still and nothing fires.
    effect->SetActive(false);
    h.Step(60);
    EXPECT_EQ(probe->log.size(), 2u);
    // Nor while the animator itself is disabled.
    probe->log.clear();
    effect->SetActive(true);
    anim->SetEnabled(false);
    h.Step(60);
    EXPECT_EQ(probe->names(), (std::vector<std::string>{"Begin"})) << "only the restart at activation";
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0);
}

TEST(AnimatorPlay, RestartsAStateAtANormalizedTimeAndEvaluatesAtOnce) {
    Harness h(AnimationScene());
    ASSERT_TRUE(h.booted()) << h.bootError();
    Object* effect = h.Find("Effect");
    auto* probe = effect->GetComponent<AnimProbe>();
    auto* anim = effect->GetComponent<Animator>();
    auto* sr = effect->GetComponent<SpriteRenderer>();
    h.Step(3);
    probe->log.clear();

    // 0.6 of the 0.4 s burst: the third frame, and nothing before 0.24 s fires.
    anim->Play("Burst", 0, 0.6f);
    anim->Evaluate(0);
    EXPECT_EQ(anim->currentStateName(), "Burst");
    EXPECT_EQ(sr->sprite, Frame(h, 2));
    EXPECT_NEAR(anim->normalizedTime(), 0.6f, 1e-6);
    EXPECT_TRUE(probe->log.empty());
    h.Step(30);
    EXPECT_EQ(probe->names(), (std::vector<std::string>{"Late", "Finish"}));
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 1) << "a clip that does not loop stops at its end";
    EXPECT_EQ(sr->sprite, Frame(h, 3));

    // From the start: the first frame and the event at time 0 at once, within the same call.
    probe->log.clear();
    anim->Play("Burst", 0, 0);
    EXPECT_EQ(sr->sprite, Frame(h, 0));
    anim->Evaluate(0);
    EXPECT_EQ(probe->names(), (std::vector<std::string>{"Begin"}));
    anim->Evaluate(0);
    EXPECT_EQ(probe->log.size(), 1u) << "a second evaluation at the same time fires nothing more";

    // An explicit advance fires what it passes, in order.
    anim->Evaluate(0.15f);
    EXPECT_EQ(probe->names(), (std::vector<std::string>{"Begin", "Hit"}));

    // A looping state's normalized time wraps; unknown states and layers change nothing and
    // are reported.
    Animator* looper = h.Get<Animator>("Looper");
    looper->Play("Loop", 0, 2.5f);
    EXPECT_NEAR(looper->normalizedTime(), 0.5f, 1e-6);
    anim->Play("Nowhere");
    anim->Play("Burst", 1);
    EXPECT_EQ(anim->currentStateName(), "Burst");
    EXPECT_EQ(probe->log.size(), 2u);
    EXPECT_EQ(h.CountReports("Animator of 'Effect': controller 'Animations/effect' has no state \"Nowhere\""), 1);
    EXPECT_EQ(h.CountReports("Animator of 'Effect': there is no layer 1"), 1);
}

TEST(AnimatorStates, ParametersChooseTheFirstMatchingStateInFileOrder) {
    Harness h(AnimationScene());
    ASSERT_TRUE(h.booted()) << h.bootError();
    auto* anim = h.Get<Animator>("Unit");
    auto* sr = h.Get<SpriteRenderer>("Unit");
    EXPECT_EQ(anim->currentStateName(), "Idle") << "the default state";
    EXPECT_EQ(anim->GetInteger("status"), 0);

    struct Step {
        const char* parameter;
        int value;
        const char* state;
        int sprite;        // first frame of the state entered, or the frame kept
        bool restarts;     // the state's clip starts again from 0
    };
    const Step steps[] = {
        {"status", 1, "Move", 1, true},
        {"status", 1, "Move", -1, false},         // no change, no restart
        {"status", 3, "Move", -1, false},         // nothing matches: the state stays
        {"status", 2, "Attack", 2, true},         // HeavyAttack wants heavy 1; Shadow comes after Attack
        {"heavy", 1, "HeavyAttack", 3, true},     // both values now match the earlier state
        {"heavy", 0, "Attack", 2, true},
        {"status", 0, "Idle", 0, true},
        {"heavy", 1, "Idle", 0, false},           // Idle still matches first
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.parameter) + " := " + std::to_string(s.value));
        h.Step(5);  // let the current state play a little
        float before = anim->normalizedTime();
        const Sprite* shown = sr->sprite;
        anim->SetInteger(s.parameter, s.value);
        EXPECT_EQ(anim->currentStateName(), s.state);
        EXPECT_EQ(anim->GetInteger(s.parameter), s.value);
        if (s.restarts) {
            EXPECT_EQ(anim->normalizedTime(), 0);
            EXPECT_EQ(sr->sprite, Frame(h, s.sprite)) << "the new state shows at once";
        } else {
            EXPECT_EQ(anim->normalizedTime(), before);
            EXPECT_EQ(sr->sprite, shown);
        }
    }
    // Only Play enters a state without conditions.
    anim->Play("Cheer");
    EXPECT_EQ(anim->currentStateName(), "Cheer");

    // An unknown parameter changes nothing and is reported once, however often it is set.
    for (int i = 0; i < 10; ++i) anim->SetInteger("stauts", 1);
    EXPECT_EQ(anim->currentStateName(), "Cheer");
    EXPECT_EQ(anim->GetInteger("stauts"), 0);
    EXPECT_EQ(h.CountReports("controller 'Animations/unit' has no parameter \"stauts\""), 1);
}

TEST(AnimatorStates, AStateEnteredDuringAFrameStartsMovingAtTheNextWhateverTheUpdateOrder) {
    Harness h(AnimationScene());
    ASSERT_TRUE(h.booted()) << h.bootError();
    // The probe updates after the unit's animator, and before the driven one's.
    for (const char* name : {"Unit", "Driven"}) {
        SCOPED_TRACE(name);
        auto* anim = h.Get<Animator>(name);
        h.Get<AnimProbe>(name)->statusOnUpdate = 1;
        h.Step();
        EXPECT_EQ(anim->currentStateName(), "Move");
        EXPECT_EQ(anim->normalizedTime(), 0);
        h.Step();
        EXPECT_NEAR(anim->normalizedTime(), (1.0f / 60) / 0.5f, 1e-6);
    }
}

TEST(AnimatorStates, AnEventThatEndsTheAttackStopsTheRestOfItsClip) {
    Harness h(AnimationScene(1.0f / 3));
    ASSERT_TRUE(h.booted()) << h.bootError();
    auto* anim = h.Get<Animator>("Unit");
    auto* probe = h.Get<AnimProbe>("Unit");
    for (int attack = 0; attack < 3; ++attack) {
        SCOPED_TRACE("attack " + std::to_string(attack));
        probe->log.clear();
        anim->SetInteger("status", 2);
        ASSERT_EQ(anim->currentStateName(), "Attack");
        h.Step();  // 1/3 s passes Hit (0.1), GoIdle (0.2) and Late (0.3)
        EXPECT_EQ(probe->names(), (std::vector<std::string>{"Hit", "GoIdle"}));
        EXPECT_EQ(anim->currentStateName(), "Idle");
        EXPECT_EQ(h.Get<SpriteRenderer>("Unit")->sprite, Frame(h, 0));
    }
}

// ---- bad data

class TempResources {
public:
    TempResources() {
        static int n = 0;
        root_ = std::filesystem::temp_directory_path() / ("vf-anim-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        std::filesystem::remove_all(root_);
        Write("Sprites/s.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"/>)");
        Write("Animations/Clips/good.json", R"({ "frameRate": 10, "frames": ["Sprites/s"] })");
    }
    ~TempResources() { std::filesystem::remove_all(root_); }
    void Write(const std::string& path, const std::string& text) const {
        std::filesystem::create_directories((root_ / path).parent_path());
        std::ofstream(root_ / path) << text;
    }
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

TEST(AnimationData, BadControllersAndClipsAreRefusedWithTheFileNamed) {
    const std::string controllerFile = "resources/Animations/c.json", clipFile = "resources/Animations/Clips/c.json";
    auto controller = [](const std::string& states, const std::string& rest = "") {
        return R"({ "parameters": { "status": 0 }, "defaultState": "Idle", "states": [)" + states + "]" + rest + "}";
    };
    const std::string idleOnBad = R"({ "name": "Idle", "clip": "Animations/Clips/c" })";
    struct Case {
        const char* what;
        std::string controller;
        std::string clip;  // Animations/Clips/c
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"no frame rate", controller(idleOnBad), R"({ "frames": ["Sprites/s"] })",
         {controllerFile, clipFile, "\"frameRate\" must be a number of frames a second, above 0"}},
        {"frame rate 0", controller(idleOnBad), R"({ "frameRate": 0, "frames": ["Sprites/s"] })", {clipFile, "\"frameRate\""}},
        {"absurd frame rate", controller(idleOnBad), R"({ "frameRate": 1e9, "frames": ["Sprites/s"] })", {clipFile, "at most 1000"}},
        {"no frames", controller(idleOnBad), R"({ "frameRate": 8, "frames": [] })", {clipFile, "at least one sprite"}},
        {"missing sprite", controller(idleOnBad), R"({ "frameRate": 8, "frames": ["Sprites/s", "Sprites/none"] })",
         {clipFile, "frames[1]: sprite 'Sprites/none' does not exist"}},
        {"event past the end", controller(idleOnBad),
         R"({ "frameRate": 8, "frames": ["Sprites/s"], "events": [{ "time": 0.25, "function": "Hit" }] })",
         {clipFile, "events[0]: time 0.25 lies outside the clip (0 to 0.125 s)"}},
        {"event without a function", controller(idleOnBad),
         R"({ "frameRate": 8, "frames": ["Sprites/s"], "events": [{ "time": 0 }] })", {clipFile, "events[0]: \"function\""}},
        {"misspelt member", controller(idleOnBad), R"({ "framerate": 8, "frames": ["Sprites/s"] })",
         {clipFile, "unknown member \"framerate\""}},
        {"malformed clip", controller(idleOnBad), R"({ "frameRate": 8, )", {clipFile}},
        {"missing clip", controller(R"({ "name": "Idle", "clip": "Animations/Clips/none" })"), "",
         {controllerFile, "state \"Idle\": clip 'Animations/Clips/none' does not exist"}},
        {"default state not among the states", controller(R"({ "name": "Walk", "clip": "Animations/Clips/good" })"), "",
         {controllerFile, "\"defaultState\" names \"Idle\", which is not among the states"}},
        {"two states of one name",
         controller(R"({ "name": "Idle", "clip": "Animations/Clips/good" }, { "name": "Idle", "clip": "Animations/Clips/good" })"),
         "", {controllerFile, "states[1]: a second state named \"Idle\""}},
        {"condition on an undeclared parameter",
         controller(R"({ "name": "Idle", "clip": "Animations/Clips/good", "when": { "state": 0 } })"), "",
         {controllerFile, "state \"Idle\": \"when\" names \"state\", which is not among the parameters"}},
        {"condition value not a whole number",
         controller(R"({ "name": "Idle", "clip": "Animations/Clips/good", "when": { "status": 1.5 } })"), "",
         {controllerFile, "\"when\" value of \"status\" is not a whole number"}},
        {"parameter not a whole number",
         R"({ "parameters": { "status": "idle" }, "defaultState": "Idle", "states": [{ "name": "Idle", "clip": "Animations/Clips/good" }] })",
         "", {controllerFile, "parameter \"status\" is not a whole number"}},
        {"no states", R"({ "defaultState": "Idle", "states": [] })", "", {controllerFile, "at least one state"}},
        {"misspelt controller member", controller(R"({ "name": "Idle", "clip": "Animations/Clips/good" })", R"(, "default": "Idle")"),
         "", {controllerFile, "unknown member \"default\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempResources res;
        res.Write("Animations/c.json", c.controller);
        if (!c.clip.empty()) res.Write("Animations/Clips/c.json", c.clip);
        Resources resources(res.root());
        auto loaded = resources.Load<AnimatorController>("Animations/c");
        EXPECT_FALSE(loaded);
        for (const std::string& e : c.expected) EXPECT_NE(loaded.error().find(e), std::string::npos) << loaded.error();
    }

    // Good data loads, frames and all.
    TempResources res;
    res.Write("Animations/c.json", controller(R"({ "name": "Idle", "clip": "Animations/Clips/good", "when": { "status": 0 } })"));
    Resources resources(res.root());
    auto good = resources.Load<AnimatorController>("Animations/c");
    ASSERT_TRUE(good) << good.error();
    EXPECT_EQ(good->states[0].clip->frames.at(0), *resources.Load<Sprite>("Sprites/s"));
}

TEST(AnimationData, ATemplateWithABrokenControllerIsReportedAndTheGameGoesOn) {
    TempResources res;
    res.Write("Animations/Clips/c.json", R"({ "frameRate": -1, "frames": ["Sprites/s"] })");
    res.Write("Animations/c.json",
              R"({ "defaultState": "Idle", "states": [{ "name": "Idle", "clip": "Animations/Clips/c" }] })");
    res.Write("Prefabs/effect.json", R"({ "name": "Effect", "components": [
        { "type": "SpriteRenderer" }, { "type": "Animator", "controller": "Animations/c" }] })");
    res.Write("scenes/Empty.json", R"({ "objects": [] })");
    HarnessOptions o;
    o.resourcesDir = res.root();
    o.scene = "Empty";
    Harness h(o);
    ASSERT_TRUE(h.booted()) << h.bootError();
    const Template* tmpl = *h.engine().resources().Load<Template>("Prefabs/effect");
    ASSERT_NE(tmpl, nullptr);
    EXPECT_EQ(Object::Instantiate(*tmpl), nullptr);
    ASSERT_EQ(h.crashReports().size(), 1u);
    const std::string& m = h.crashReports()[0].message;
    for (const char* part : {"resources/Prefabs/effect.json", "field 'controller'", "resources/Animations/c.json",
                             "resources/Animations/Clips/c.json", "\"frameRate\""})
        EXPECT_NE(m.find(part), std::string::npos) << part << " in: " << m;
    h.Step(3);
    EXPECT_EQ(h.engine().time().frameCount, 3);
}

}  // namespace
