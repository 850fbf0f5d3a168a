// Every stage scene, loaded the way the game reaches it: no report, the enemies of its layout
// in summoning order, each with a red bar that follows it, and a grid that fits the field.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "BattleSupport.h"
#include "CameraController.h"
#include "StageLayouts.h"
#include "platform/render/Camera.h"

using namespace platform;
using battle::Battle;

namespace {

struct Placed {
    std::string id;
    float x, y;
};
using Layout = std::vector<Placed>;

// A stage's layout as the table gives it, in summoning order.
Layout TableLayout(int stage) {
    Layout l;
    auto add = [&l](const char* id, float x, float y) { l.push_back({id, x, y}); };
    stages::PlayLayout(
        stages::kLayouts[stage - 1], [&](const stages::EnemySquad& s) { stages::PlaySquad(s.x, s.y, s.boss, add); }, add);
    return l;
}

// FNV-1a over the ids and the points (in half cells) of a layout, in order.
uint64_t Digest(const Layout& layout) {
    uint64_t h = 1469598103934665603ull;
    auto byte = [&h](unsigned char b) { h = (h ^ b) * 1099511628211ull; };
    for (const Placed& p : layout) {
        for (char c : p.id) byte(static_cast<unsigned char>(c));
        byte(0);
        for (float v : {p.x, p.y}) {
            const auto half = static_cast<uint32_t>(std::lround(v * 2));
            for (int i = 0; i < 4; ++i) byte(static_cast<unsigned char>(half >> (8 * i)));
        }
    }
    return h;
}

// The layouts as the stage descriptions give them, pinned as a count and a digest per stage:
// a change to the table fails here. After a change made on purpose, print Digest(TableLayout(n)).
struct Golden {
    size_t count;
    uint64_t digest;
};
const Golden kGolden[] = {
    {10, 0x510246f4e6c3e0a9ull}, {16, 0x98f13e60a1df8703ull}, {16, 0xd7899b940449ea7bull},
    {30, 0x30fb317909e90442ull}, {30, 0xd797f20ae6d2d964ull}, {16, 0x8935a43716389cfcull},
    {8, 0x0a659b3ec269931bull},  {22, 0x3644a40a92d2cafeull}, {15, 0xe89e9b3eeded99d2ull},
    {20, 0xddfb3bb3410f3345ull}, {14, 0xbbd80149c1313707ull}, {30, 0x94e5a8bb0db048d4ull},
    {16, 0x60d1388899a2eec8ull}, {15, 0x671103e255be1c13ull}, {42, 0x037de0d5002a9d16ull},
    {34, 0xbcffbb4dc3b7e1e2ull}, {25, 0x8be9901dc5909c85ull}, {28, 0x8affde4a6e0de4c3ull},
    {64, 0x00f032bfa986c01bull}, {46, 0x356caec4d52f3e85ull}, {250, 0x5ee0e12c28affbeeull},
};
static_assert(std::size(kGolden) == stages::kStageCount);

class StageSweep : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        battle_ = new Battle();
        ASSERT_TRUE(battle_->Start("Stage_1", Battle::Rich));
    }
    static void TearDownTestSuite() {
        delete battle_;
        battle_ = nullptr;
    }
    static Battle* battle_;
};
Battle* StageSweep::battle_ = nullptr;

TEST_F(StageSweep, EveryStageLoadsItsLayoutWithBarsAndAGridThatFits) {
    Battle& b = *battle_;
    for (int stage = 1; stage <= stages::kStageCount; ++stage) {
        const std::string name = "Stage_" + std::to_string(stage);
        SCOPED_TRACE(name);
        size_t reportsBefore = b.h.crashReports().size();
        b.h.LoadScene(name);
        b.h.Step();
        ASSERT_EQ(b.h.activeScene(), name);
        std::vector<CrashReport> fresh(b.h.crashReports().begin() + long(reportsBefore), b.h.crashReports().end());
        EXPECT_TRUE(fresh.empty()) << battle::Describe(fresh);

        const Layout expected = TableLayout(stage);
        ASSERT_EQ(expected.size(), kGolden[stage - 1].count) << "the layout table";
        EXPECT_EQ(Digest(expected), kGolden[stage - 1].digest) << "the layout table";
        const auto& enemies = b.cm().combatInfo.enemies;
        ASSERT_EQ(enemies.size(), expected.size());
        std::set<std::pair<float, float>> seen;
        for (size_t i = 0; i < expected.size(); ++i) {
            Unit* u = enemies[i].get();
            ASSERT_TRUE(u);
            EXPECT_EQ(u->unitStat.character_id, expected[i].id) << "enemy " << i;
            EXPECT_FALSE(u->unitStat.is_ally);
            Vec2 at = Battle::PlacedAt(*u);
            EXPECT_NEAR(at.x, expected[i].x, 1e-4) << "enemy " << i << " " << expected[i].id;
            EXPECT_NEAR(at.y, expected[i].y, 1e-4) << "enemy " << i << " " << expected[i].id;
            EXPECT_TRUE(seen.insert({expected[i].x, expected[i].y}).second) << "two enemies on one point";
        }
        EXPECT_TRUE(b.cm().combatInfo.allies.empty());

        // One red bar per enemy, registered, standing at its offset from the unit.
        std::map<Unit*, int> barsOf;
        for (const auto& ref : b.bars().bars) {
            HPBar* bar = ref.get();
            ASSERT_TRUE(bar);
            Unit* u = bar->unit_script.get();
            ASSERT_TRUE(u);
            ++barsOf[u];
            EXPECT_EQ(bar->object().name, "HPBar_red");
            EXPECT_TRUE(bar->object().activeSelf());
            EXPECT_EQ(bar->object().transform().parent(), &b.cm().HPBarCanvas->transform());
            Vec3 p = u->transform().position(), q = bar->transform().position();
            EXPECT_NEAR(q.x, p.x + bar->offset.x, 1e-5);
            EXPECT_NEAR(q.y, p.y + bar->offset.y, 1e-5);
            EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
        }
        EXPECT_EQ(barsOf.size(), enemies.size());
        for (auto& [u, n] : barsOf) EXPECT_EQ(n, 1) << u->unitStat.character_id;
        // A bar follows its unit.
        Unit* last = enemies.back().get();
        last->transform().SetPosition({-30, 20, 0});
        b.h.Step();
        for (const auto& ref : b.bars().bars)
            if (ref->unit_script.get() == last) {
                EXPECT_NEAR(ref->transform().position().x, -30 + ref->offset.x, 1e-5);
                EXPECT_NEAR(ref->transform().position().y, 20 + ref->offset.y, 1e-5);
            }

        // The grid: integer corner, its size for the stage, two cells clear of the enemies.
        GridManager& g = b.grid();
        int w = stage <= 18 ? 6 : stage <= 20 ? 7 : 8, hgt = stage <= 18 ? 12 : stage <= 20 ? 16 : 20;
        EXPECT_EQ(g.gridWidth, w);
        EXPECT_EQ(g.gridHeight, hgt);
        EXPECT_EQ(g.start_x, std::floor(g.start_x));
        EXPECT_EQ(g.start_y, std::floor(g.start_y));
        float nearest = 1e9f;
        for (const Placed& p : expected) nearest = std::min(nearest, p.x);
        EXPECT_LE(g.start_x + float(w), nearest - 2);
        int cells = 0;
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < hgt; ++y) {
                GridSlot* c = g.Cell(x, y);
                ASSERT_TRUE(c);
                cells += c->x == x && c->y == y && c->transform().position() == g.CellPosition(x, y);
            }
        EXPECT_EQ(cells, w * hgt);
        EXPECT_EQ(g.currentSpawnSpots.size(), 1u);
        EXPECT_EQ(g.currentSpawnSpots[0].get(), g.Cell(w - 1, hgt - 1));

        // The camera starts inside its bounds and at an allowed zoom.
        auto* controller = b.h.Get<CameraController>("Main Camera");
        Camera* cam = Camera::main();
        ASSERT_TRUE(controller && cam);
        Rect view = cam->WorldView();
        EXPECT_GE(view.x, controller->MinBounds().x);
        EXPECT_LE(view.xMax(), controller->MaxBounds().x);
        EXPECT_GE(view.y, controller->MinBounds().y);
        EXPECT_LE(view.yMax(), controller->MaxBounds().y);
        EXPECT_GE(cam->orthographicSize, controller->MinZoom());
        EXPECT_LE(cam->orthographicSize, controller->MaxZoom());

        // The developer button never shows in a shipped scene.
        EXPECT_FALSE(b.h.Find("Canvas/ResultsPanel/DevButton")->activeSelf());
    }
}

TEST_F(StageSweep, TheLastStageFieldsSevenSquadsWithTheirBosses) {
    Battle& b = *battle_;
    b.h.LoadScene("Stage_21");
    b.h.Step();
    std::map<std::string, int> count;
    for (const auto& u : b.cm().combatInfo.enemies) ++count[u->unitStat.character_id];
    const std::map<std::string, int> expected = {{"turtle_king", 4},      {"turtle_general", 3}, {"rhino_big_armor", 21},
                                                 {"rhino_small_armor", 63}, {"rhino_small", 63},  {"turtle_sword", 84},
                                                 {"rhino_big_rifle", 6},   {"turtle_sniper", 6}};
    EXPECT_EQ(count, expected);
    // The first squad's boss and its last sword.
    Unit* king = b.Enemy(33);
    ASSERT_TRUE(king);
    EXPECT_EQ(king->unitStat.character_id, "turtle_king");
    EXPECT_NEAR(Battle::PlacedAt(*king).x, 13, 1e-4);
    EXPECT_NEAR(Battle::PlacedAt(*king).y, -10.5, 1e-4);
    Unit* sword = b.Enemy(32);
    EXPECT_NEAR(Battle::PlacedAt(*sword).x, 11.5, 1e-4);
    EXPECT_NEAR(Battle::PlacedAt(*sword).y, -8, 1e-4);
}

TEST_F(StageSweep, AStageOfAnotherNamePlacesNoEnemy) {
    Battle& b = *battle_;
    for (const char* name : {"stage_1", "Stage_22"}) {
        SCOPED_TRACE(name);
        b.h.LoadScene(name);
        b.h.Step();
        ASSERT_EQ(b.h.activeScene(), name);
        EXPECT_TRUE(b.cm().combatInfo.enemies.empty());
        EXPECT_TRUE(b.bars().bars.empty());
        // The rest of the start sequence still ran.
        EXPECT_EQ(b.cm().currentSceneName, name);
        EXPECT_EQ(b.cm().buttons.size(), 4u);
    }
}

}  // namespace
