// The unit types' animation data as the battle needs it: every "status" the unit code sets has a
// state, and every attack state ends the attack, hits with the type's own attack kind and fits
// into the type's shortest cool-down.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/io/Json.h"
#include "platform/io/Resources.h"

using namespace platform;

namespace {

struct TypeCase {
    const char* id;
    bool own;         // cool-down at upgrade level 5, else at Hard
    const char* hit;  // the one hit operation of its attack kind
    bool aimedArt;    // has attack_up_* / attack_down_* frames
};

// Melee types hit with AttackStart and sound with AttackStartSound; every ranged enemy hits one
// target, so it fires the rifle.
const TypeCase kTypes[] = {
    {"robot_purple_club", true, "AttackStart", false},   {"robot_sky_fist", true, "AttackStart", false},
    {"robot_purple_rifle", true, "AttackStart_rifle", true}, {"tank_purple", true, "AttackStart_tank", true},
    {"tank_sky", true, "AttackStart_shotgun", true},     {"turtle_sword", false, "AttackStart", false},
    {"turtle_sniper", false, "AttackStart_rifle", true}, {"turtle_general", false, "AttackStart_rifle", true},
    {"turtle_king", false, "AttackStart", false},        {"rhino_small", false, "AttackStart", false},
    {"rhino_small_armor", false, "AttackStart", false},  {"rhino_big_armor", false, "AttackStart", false},
    {"rhino_big_rifle", false, "AttackStart_rifle", true},
};

const std::string kHitOperations[] = {"AttackStart", "AttackStart_tank", "AttackStart_rifle", "AttackStart_shotgun"};
const std::string kOperations[] = {"AttackStartSound", "AttackStart",         "AttackStart_tank",
                                   "AttackStart_rifle", "AttackStart_shotgun", "OnAttackEnd"};

// The decision tick runs every 0.1 s, and an attack starts only at a tick after the clip ended.
constexpr double kTick = 0.1;

bool Among(const std::string& s, const auto& list) {
    for (const auto& e : list)
        if (s == e) return true;
    return false;
}

class UnitAnimationData : public ::testing::Test {
protected:
    static Resources& Res() {
        static Resources resources(VF_TEST_RESOURCES);
        return resources;
    }

    static const AnimatorController& Controller(const char* id) {
        auto c = Res().Load<AnimatorController>(std::string("Animations/") + id);
        if (!c) throw std::runtime_error(std::string(id) + ": " + c.error());
        return **c;
    }

    // The state the unit is in once "status" holds this value, -1 when none.
    static int StateFor(const AnimatorController& c, int status) {
        std::vector<int> values;
        for (const auto& p : c.parameters) values.push_back(p.defaultValue);
        int p = c.FindParameter("status");
        if (p < 0) return -1;
        values[size_t(p)] = status;
        return c.ChooseState(values);
    }

    // att_spd minus the growth of 5 upgrade levels (own) or 2 difficulty steps (enemy).
    static double ShortestCooldown(const TypeCase& t) {
        auto text = Res().Load<TextAsset>("characters");
        if (!text) throw std::runtime_error("characters: " + text.error());
        Json data;
        if (Status parsed = json::Parse(text->text, data); !parsed)
            throw std::runtime_error("characters: " + parsed.error());
        for (const Json& row : data["characters"])
            if (row["id"] == t.id)
                return row["stat"]["att_spd"].get<double>() - (t.own ? 5 : 2) * row["stat"]["att_spd_gr"].get<double>();
        throw std::runtime_error(std::string("characters has no row for ") + t.id);
    }
};

TEST_F(UnitAnimationData, EveryStatusHasAStateAndIdleAndMoveOnlyLoop) {
    for (const TypeCase& t : kTypes) {
        SCOPED_TRACE(t.id);
        const AnimatorController& c = Controller(t.id);
        int status = c.FindParameter("status");
        ASSERT_GE(status, 0);
        EXPECT_EQ(c.parameters[size_t(status)].defaultValue, 0);
        // Setting 0 at creation changes nothing, so the unit must already stand idle.
        EXPECT_EQ(c.defaultState, StateFor(c, 0));
        for (int s : {0, 1, 2, 4, 6}) {
            SCOPED_TRACE("status " + std::to_string(s));
            int state = StateFor(c, s);
            ASSERT_GE(state, 0) << "no state: the unit would keep its previous clip";
            const AnimationClip& clip = *c.states[size_t(state)].clip;
            const std::string units = std::string("Sprites/Units/") + t.id + "/";
            for (const std::string& f : clip.framePaths) EXPECT_EQ(f.rfind(units, 0), 0u) << f;
            if (s <= 1) {
                EXPECT_TRUE(clip.loop);
                EXPECT_TRUE(clip.events.empty()) << "idle and move must not attack or end an attack";
            }
        }
        for (int s : {1, 2, 4, 6}) EXPECT_NE(StateFor(c, s), StateFor(c, 0)) << "status " << s;
    }
}

TEST_F(UnitAnimationData, AttackStatesHitOnceWithTheirKindAndEndTheAttack) {
    for (const TypeCase& t : kTypes) {
        const AnimatorController& c = Controller(t.id);
        const bool melee = std::string(t.hit) == "AttackStart";
        const double cooldown = ShortestCooldown(t);
        for (auto [s, prefix] : {std::pair{2, "attack_"}, {4, "attack_up_"}, {6, "attack_down_"}}) {
            SCOPED_TRACE(std::string(t.id) + " status " + std::to_string(s));
            int state = StateFor(c, s);
            ASSERT_GE(state, 0);
            const AnimationClip& clip = *c.states[size_t(state)].clip;
            EXPECT_FALSE(clip.loop);
            ASSERT_FALSE(clip.events.empty());

            // OnAttackEnd last: it changes the state, and nothing after it would fire.
            const AnimationEvent& end = clip.events.back();
            EXPECT_EQ(end.function, "OnAttackEnd");
            EXPECT_LE(end.time, clip.length());

            int hits = 0, sounds = 0, ends = 0;
            for (const AnimationEvent& e : clip.events) {
                EXPECT_TRUE(Among(e.function, kOperations)) << e.function << " reaches no unit operation";
                if (e.function == "OnAttackEnd") ++ends;
                if (e.function == "AttackStartSound") ++sounds;
                if (!Among(e.function, kHitOperations)) continue;
                ++hits;
                EXPECT_EQ(e.function, t.hit);
                // The blow or the muzzle flash is on screen when the hit lands.
                const std::string shown = clip.FrameAt(e.time + 1e-9)->path;
                EXPECT_EQ(shown.substr(shown.size() - 2), "_1") << "at the hit, " << shown;
            }
            EXPECT_EQ(hits, 1);
            EXPECT_EQ(ends, 1);
            // Ranged operations play their own sound; a second one would double it.
            EXPECT_EQ(sounds, melee ? 1 : 0);

            const std::string art = std::string("Sprites/Units/") + t.id + "/" + (t.aimedArt ? prefix : "attack_");
            for (const std::string& f : clip.framePaths) {
                EXPECT_EQ(f.rfind(art, 0), 0u) << f;
                EXPECT_EQ(f.size(), art.size() + 1) << f;  // attack_up_1 is not a side frame
            }

            // A longer clip would cap the attack rate below the cool-down.
            EXPECT_LT(clip.length() + kTick, cooldown) << "clip " << clip.length() << " s";
        }
    }
}

}  // namespace
