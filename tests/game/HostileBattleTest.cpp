// Battle content with sizes, counts, coordinates and sums that no stage has: the stage loads,
// the value is clamped or the extra object stays off, and each mend is reported once.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "BattleSupport.h"
#include "platform/physics/Collider2D.h"

namespace {

using battle::Battle;
using platform::Json;
namespace fs = std::filesystem;

Json ReadJson(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
}
// The temporary stream closes at the end of the statement, so the whole text is written before a
// stage reads the file.
void WriteJson(const fs::path& p, const Json& j) { std::ofstream(p, std::ios::binary | std::ios::trunc) << j.dump(2); }

// Gives the first component of that type as a pointer into the document, so an assignment through
// it changes what is written back. The cases dereference the result at once, so the type they name
// has to exist in the resource.
Json* Component(Json& objectOrTemplate, const std::string& type) {
    for (auto& c : objectOrTemplate["components"])
        if (c.value("type", "") == type) return &c;
    return nullptr;
}
// Same contract as Component, but by object name; the first match wins when names repeat.
Json* SceneObject(Json& scene, const std::string& name) {
    for (auto& o : scene["objects"])
        if (o.value("name", "") == name) return &o;
    return nullptr;
}

// One row of the table: plant runs before the battle is created, check after the stage has
// started.
struct Case {
    const char* what;
    std::function<void(const fs::path& res)> plant;  // changes the copy of the resources
    const char* reported;                            // text of the report of the mend
    std::function<void(Battle&)> check;              // what the loaded stage holds
};

TEST(HostileBattle, OutOfRangeValuesAreClampedReportedAndTheStageLoads) {
    const Case cases[] = {
        {"grid of 100000 x 12",
         [](const fs::path& res) {
             Json s = ReadJson(res / "scenes/Stage_2.json");
             (*Component(*SceneObject(s, "GridManager"), "GridManager"))["gridWidth"] = 100000;
             WriteJson(res / "scenes/Stage_2.json", s);
         },
         "field 'gridWidth': 100000 is outside 0..64; 64 is used",
         [](Battle& b) {
             EXPECT_EQ(b.grid().gridWidth, 64);
             // Column 63 is the last one of a grid 64 wide, so the cells were built for the
             // clamped width and not just the field changed.
             EXPECT_NE(b.grid().Cell(63, 0), nullptr);
         }},
        {"grid corner and reward beyond their ranges",
         [](const fs::path& res) {
             Json s = ReadJson(res / "scenes/Stage_2.json");
             // Finite in the text, beyond every float.
             (*Component(*SceneObject(s, "GridManager"), "GridManager"))["start_x"] = -1e39;
             (*Component(*SceneObject(s, "CombatManager"), "CombatManager"))["reward_violet"] = -5;
             WriteJson(res / "scenes/Stage_2.json", s);
         },
         "field 'start_x': -1e+39 is outside -10000..10000; -10000 is used",
         [](Battle& b) {
             EXPECT_EQ(b.grid().start_x, -10000.0f);
             EXPECT_EQ(b.cm().reward_violet, 0);
             EXPECT_EQ(b.h.CountReports("field 'reward_violet': -5 is outside 0..2147483647; 0 is used"), 1);
         }},
        {"unit collider of 1e30 and offsets of 3.4e38",
         [](const fs::path& res) {
             Json t = ReadJson(res / "Prefabs/rhino_small_prefab.json");
             // Components differ in the fields they have, so only those already present are
             // overwritten; no new field is added to a component that lacks it.
             for (auto& c : t["components"]) {
                 if (c.contains("radius")) c["radius"] = 1e30;
                 if (c.contains("size")) c["size"] = Json::array({1e30, 1e30});
                 if (c.contains("offset")) c["offset"] = Json::array({3.4e38, -3.4e38});
             }
             (*Component(t, "Unit"))["adjust_x"] = 3.4e38;
             t["position"] = Json::array({3.4e38, 0});
             WriteJson(res / "Prefabs/rhino_small_prefab.json", t);
         },
         "field 'offset': outside -100..100",
         [](Battle& b) {
             ASSERT_FALSE(b.cm().combatInfo.enemies.empty());
             Unit* u = b.cm().combatInfo.enemies[0].get();
             EXPECT_EQ(u->adjust_x, 100.0f);
             // The limit is the 10000 allowed for a position plus 200 of room for offsets, which
             // are themselves held to 100.
             EXPECT_LE(u->transform().position().x, 1e4f + 200);
             EXPECT_EQ(b.h.CountReports("field 'adjust_x': 3.4e+38 is outside -100..100; 100 is used"), 1)
                 << "once, though 16 units are made from the template";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own copy, so one planted value can't reach the next case. It is
        // declared before the battle and so destroyed after it, which keeps the folder in place
        // while the battle runs.
        vf::testing::GameResourceCopy res("hostile-battle");
        c.plant(res.dir());
        auto options = battle::Options();
        options.resourcesDir = res.dir();
        Battle b(options);
        ASSERT_TRUE(b.Start("Stage_2", Battle::Rich)) << battle::Describe(b.h.crashReports());
        // Exactly one report is expected: none would mean a silent clamp, more would mean a repeat
        // for every use of the value.
        EXPECT_EQ(b.h.CountReports(c.reported), 1) << battle::Describe(b.h.crashReports());
        c.check(b);
        // The battle still runs.
        ASSERT_TRUE(b.DeployType("RobotPurpleClubButton")) << battle::Describe(b.h.crashReports());
        EXPECT_TRUE(b.Advance());
        b.h.Step(60);
    }
}

// A stage listing its objects twice has one battle manager and one grid that act; the others
// are reported and stay off, so every enemy is placed once.
TEST(HostileBattle, ASecondBattleManagerAndGridDoNothing) {
    vf::testing::GameResourceCopy res("hostile-battle");
    Json s = ReadJson(res.dir() / "scenes/Stage_21.json");
    // The list is copied first because the loop appends to the array it would otherwise be
    // walking. Three rounds on top of the original leave four of each object, yet each kind of
    // manager is reported once.
    Json objects = s["objects"];
    for (int i = 0; i < 3; ++i)
        for (const auto& o : objects) s["objects"].push_back(o);
    WriteJson(res.dir() / "scenes/Stage_21.json", s);
    auto options = battle::Options();
    options.resourcesDir = res.dir();
    Battle b(options);
    ASSERT_TRUE(b.Start("Stage_21"));
    EXPECT_EQ(b.cm().combatInfo.enemies.size(), 250u);
    EXPECT_EQ(b.h.CountReports("has more than one battle manager"), 1) << "once for the scene";
    EXPECT_EQ(b.h.CountReports("has more than one grid manager"), 1);
}

// Counters and totals of a save at the top of their range stay there through a battle's
// results; nothing wraps to a negative number.
TEST(HostileBattle, ResultsOnASaveAtTheTopOfItsRangeSaturate) {
    // One more than this value, 2147483647, would wrap to -2147483648 in 32 bits.
    constexpr int32_t kTop = std::numeric_limits<int32_t>::max();
    Battle b;
    ASSERT_TRUE(b.Start("Stage_1", [](GameManager::SaveData& s) {
        s.violetCrystal = s.skyCrystal = kTop;
        s.spent_violetCrystal = s.spent_skyCrystal = kTop;
        s.deployed_robot_purple_club = s.kills_robot_purple_club = s.lost_robot_purple_club = kTop;
    }));
    ASSERT_TRUE(b.DeployType("RobotPurpleClubButton"));
    ASSERT_TRUE(b.DeployType("RobotPurpleClubButton"));
    Unit* mine = b.cm().combatInfo.allies[0].get();
    // The unit's own count is at the top as well, so adding it to the save's total is the hardest
    // sum: in 32 bits 2147483647 + 2147483647 would wrap to -2.
    mine->unitStat.kills = kTop;
    Battle::Kill(b.cm().combatInfo.allies[1].get());
    b.cm().OpenResultsPanel(true);
    const auto& s = *b.gm().saveData;
    EXPECT_EQ(s.spent_violetCrystal, kTop);
    EXPECT_EQ(s.spent_skyCrystal, kTop);
    EXPECT_EQ(s.deployed_robot_purple_club, kTop);
    EXPECT_EQ(s.kills_robot_purple_club, kTop);
    EXPECT_EQ(s.lost_robot_purple_club, kTop);
    // Crystals in hand can go down as well as up in a battle, so only their sign is checked, while
    // the counters above must sit exactly at the top.
    EXPECT_GE(s.violetCrystal, 0);
    EXPECT_GE(s.skyCrystal, 0);
}

}  // namespace
