// Every stage scene, loaded the way the game reaches it: no report, the enemies of its layout
// in summoning order, each with a red bar that follows it, and a grid that fits the field.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "BattleSupport.h"
#include "CameraController.h"
#include "platform/render/Camera.h"

using namespace platform;
using battle::Battle;

namespace {

struct Placed {
    std::string id;
    float x, y;
};
using Layout = std::vector<Placed>;

// The layouts as the stage descriptions give them, row by row in summoning order.
class LayoutBuilder {
public:
    LayoutBuilder& At(const char* id, float x, float y) {
        rows_.push_back({id, x, y});
        return *this;
    }
    // x fixed, y from `from` to `to` inclusive in steps of `step`.
    LayoutBuilder& Line(const char* id, float x, float from, float to, float step) {
        int n = int(std::lround((to - from) / step)) + 1;
        for (int k = 0; k < n; ++k) At(id, x, from + step * float(k));
        return *this;
    }
    LayoutBuilder& Ys(const char* id, float x, std::initializer_list<float> ys) {
        for (float y : ys) At(id, x, y);
        return *this;
    }
    LayoutBuilder& Points(const char* id, std::initializer_list<std::pair<float, float>> points) {
        for (auto [x, y] : points) At(id, x, y);
        return *this;
    }
    LayoutBuilder& Squad(float sx, float sy, const char* boss) {
        Ys("rhino_big_armor", sx + 0.5f, {sy, sy + 2, sy + 4});
        Ys("rhino_small_armor", sx, {sy + 1, sy + 3, sy + 5});
        Ys("rhino_small", sx + 1, {sy + 1, sy + 3, sy + 5});
        Line("rhino_small_armor", sx + 2, sy, sy + 5, 1);
        Line("rhino_small", sx + 3, sy, sy + 5, 1);
        Line("turtle_sword", sx + 4, sy, sy + 5, 1);
        Line("turtle_sword", sx + 5, sy, sy + 5, 1);
        if (boss) At(boss, sx + 6.5f, sy + 2.5f);
        return *this;
    }
    Layout Done() { return rows_; }

private:
    Layout rows_;
};

std::map<int, Layout> ExpectedLayouts() {
    std::map<int, Layout> l;
    using B = LayoutBuilder;
    l[1] = B().Line("rhino_small", 8.5f, 2, -2, -1).Line("rhino_small", 9.5f, 2, -2, -1).Done();
    l[2] = B().Line("rhino_small", 8.5f, 3.5f, -3.5f, -1).Line("rhino_small", 9.5f, 3.5f, -3.5f, -1).Done();
    l[3] = B().Line("rhino_small_armor", 8.5f, -3.5f, 3.5f, 1).Line("rhino_small", 9.5f, -3.5f, 3.5f, 1).Done();
    l[4] = B().Line("rhino_small_armor", 8.5f, -4.5f, 4.5f, 1)
               .Ys("rhino_small_armor", 9.5f, {-4.5f, -2.5f, -0.5f, 1.5f, 3.5f})
               .Ys("rhino_small", 9.5f, {-3.5f, -1.5f, 0.5f, 2.5f, 4.5f})
               .Line("rhino_small", 10.5f, -4.5f, 4.5f, 1)
               .Done();
    l[5] = B().Line("rhino_small_armor", 8.5f, 5.5f, -5.5f, -1)
               .Line("rhino_small", 9.5f, 5.5f, -5.5f, -1)
               .Ys("rhino_big_armor", 11, {4.5f, 2.5f, 0.5f, -1.5f, -3.5f, -5.5f})
               .Done();
    l[6] = B().Line("rhino_small_armor", 8.5f, -4.5f, 4.5f, 1)
               .Ys("rhino_big_rifle", 10, {-2.5f, -0.5f, 1.5f})
               .Ys("rhino_big_armor", 10, {-1.5f, 0.5f, 2.5f})
               .Done();
    l[7] = B().Ys("rhino_big_armor", 8, {-3, -1, 1, 3}).Ys("rhino_big_rifle", 10, {-3, -1, 1, 3}).Done();
    l[8] = B().Line("rhino_small_armor", 8.5f, -4.5f, 4.5f, 1)
               .Line("turtle_sword", 9.5f, -4.5f, 4.5f, 1)
               .Ys("rhino_big_rifle", 11, {-4, 4})
               .Done();
    l[9] = B().Ys("rhino_big_armor", 8, {-3.5f, -1.5f, 0.5f, 2.5f, 4.5f})
               .Ys("turtle_sword", 9.5f, {-4.5f, -2.5f, -0.5f, 1.5f, 3.5f})
               .Ys("turtle_sword", 10.5f, {-3.5f, -1.5f, 0.5f, 2.5f, 4.5f})
               .Done();
    l[10] = B().Ys("turtle_sword", 8.5f, {-4.5f, -2.5f, -0.5f, 1.5f, 3.5f})
                .Ys("turtle_sword", 9.5f, {-3.5f, -1.5f, 0.5f, 2.5f, 4.5f})
                .Ys("rhino_small", 10.5f, {-4.5f, -2.5f, -0.5f, 1.5f, 3.5f})
                .Ys("rhino_small", 11.5f, {-3.5f, -1.5f, 0.5f, 2.5f, 4.5f})
                .Done();
    l[11] = B().Points("rhino_big_armor", {{8, 5.5f}, {8.5f, 3.5f}, {8, -5.5f}, {8.5f, -3.5f}})
                .Ys("rhino_small_armor", 9, {4.5f, 2.5f, -2.5f, -4.5f})
                .Points("turtle_sword", {{10, -1}, {10, 0}, {10, 1}, {11, -1}, {11, 0}, {11, 1}})
                .Done();
    l[12] = B().Ys("rhino_big_armor", 8, {-5.5f, -3.5f, -1.5f, 0.5f, 2.5f, 4.5f})
                .Line("rhino_small_armor", 9.5f, -5.5f, 5.5f, 1)
                .Ys("turtle_sword", 10.5f, {-4.5f, -2.5f, -0.5f, 1.5f, 3.5f})
                .Ys("rhino_small", 10.5f, {-3.5f, -1.5f, 0.5f, 2.5f, 4.5f})
                .Ys("rhino_big_rifle", 11, {-5.5f, 5.5f})
                .Done();
    l[13] = B().Points("turtle_sword", {{8.5f, 3.5f}, {8.5f, 2.5f}, {9.5f, 3.5f}, {9.5f, 2.5f}, {10.5f, 3.5f}, {10.5f, 2.5f}})
                .Points("rhino_big_rifle", {{11, 5.5f}, {12, 4.5f}, {13, 3.5f}, {13, 2.5f}, {12.5f, 1.5f},
                                            {12.5f, 0.5f}, {12, -0.5f}, {12, -1.5f}, {11.5f, -2.5f}, {11, -3.5f}})
                .Done();
    l[14] = B().Line("rhino_small", 8.5f, -4.5f, 4.5f, 1).Ys("turtle_sword", 9.5f, {-4.5f, -2.5f, -0.5f, 1.5f, 3.5f}).Done();
    l[15] = B().Ys("rhino_big_armor", 9, {-5.5f, -3.5f, -1.5f, 0.5f, 2.5f, 4.5f, 6.5f})
                .Ys("rhino_small_armor", 8.5f, {-6.5f, -4.5f, -2.5f, -0.5f, 1.5f, 3.5f, 5.5f})
                .Ys("rhino_small", 9.5f, {-6.5f, -4.5f, -2.5f, -0.5f, 1.5f, 3.5f, 5.5f})
                .Line("turtle_sword", 10.5f, -6.5f, 6.5f, 1)
                .At("turtle_king", 12, 0)
                .Ys("rhino_big_rifle", 12, {-5, -3, -1, 1, 3, 5})
                .Done();
    l[16] = B().Ys("turtle_sword", 8.5f, {-4.5f, -2.5f, -0.5f, 1.5f, 3.5f, 5.5f})
                .Ys("rhino_small", 8.5f, {-5.5f, -3.5f, -1.5f, 0.5f, 2.5f, 4.5f})
                .Line("rhino_big_armor", 10, -4.5f, 4.5f, 1)
                .Ys("rhino_big_rifle", 12, {-5.5f, -3.5f, -1.5f, 0.5f, 2.5f, 4.5f})
                .Ys("turtle_sniper", 14, {-5, -3, -1, 1, 3, 5})
                .Done();
    l[17] = B().Line("rhino_small", 8.5f, -4.5f, 4.5f, 1)
                .Ys("rhino_small", 9.5f, {-4.5f, -2.5f, -0.5f, 1.5f, 3.5f})
                .Ys("rhino_small", 10.5f, {-3.5f, -1.5f, 0.5f, 2.5f, 4.5f})
                .Points("rhino_big_rifle", {{11, -4.5f}, {12, -3.5f}, {12, -2.5f}, {12, -1.5f}, {12, -0.5f}})
                .Done();
    l[18] = B().Points("rhino_big_armor", {{7, -3.5f}, {7, -2.5f}, {7, -1.5f}, {9, -3.5f}, {9, -2.5f}, {9, -1.5f}})
                .Points("rhino_big_armor", {{7, 3.5f}, {7, 2.5f}, {7, 1.5f}, {9, 3.5f}, {9, 2.5f}, {9, 1.5f}})
                .Points("turtle_sword", {{9, -5.5f}, {9, -4.5f}, {10, -5.5f}, {10, -4.5f}})
                .Points("turtle_sword", {{9, -0.5f}, {9, 0.5f}, {10, -0.5f}, {10, 0.5f}})
                .Points("turtle_sword", {{9, 4.5f}, {9, 5.5f}, {10, 4.5f}, {10, 5.5f}})
                .Ys("turtle_sniper", 11.5f, {3.5f, 2.5f, -3.5f, -2.5f})
                .Done();
    {
        B b;
        b.Ys("rhino_big_armor", 7, {-9, -7, -4, -2, 1, 3, 6, 8})
            .Ys("rhino_small_armor", 6.5f, {-8, -6, -3, -1, 2, 4, 7, 9})
            .Ys("rhino_small_armor", 7.5f, {-8, -6, -3, -1, 2, 4, 7, 9});
        for (float x : {8.5f, 9.5f})
            for (int y = -9; y <= 9; ++y)
                if (y != -5 && y != 0 && y != 5) b.At("turtle_sword", x, float(y));
        b.Ys("turtle_sniper", 14, {-9, -8, -7, -6, -4, -3, -2, -1});
        l[19] = b.Done();
    }
    l[20] = B().Points("rhino_small", {{5.5f, -6.5f}, {6.5f, -5.5f}, {6.5f, -4.5f}, {7.5f, -3.5f}, {7.5f, -2.5f},
                                       {8.5f, -1.5f}, {8.5f, -0.5f}, {8.5f, 0.5f}, {8.5f, 1.5f}, {7.5f, 2.5f},
                                       {7.5f, 3.5f}, {6.5f, 4.5f}, {6.5f, 5.5f}, {5.5f, 6.5f}})
                .Points("rhino_big_armor", {{7, -6.5f}, {8, -5.5f}, {8, -4.5f}, {9, -3.5f}, {9, -2.5f}, {10, -1.5f}, {10, -0.5f}})
                .Points("turtle_sword", {{6.5f, 6.5f}, {7.5f, 6.5f}, {7.5f, 5.5f}, {8.5f, 5.5f}, {7.5f, 4.5f},
                                         {8.5f, 4.5f}, {8.5f, 3.5f}, {9.5f, 3.5f}, {8.5f, 2.5f}, {9.5f, 2.5f},
                                         {9.5f, 1.5f}, {10.5f, 1.5f}, {9.5f, 0.5f}, {10.5f, 0.5f}})
                .Line("rhino_big_rifle", 12, -6.5f, -0.5f, 1)
                .Ys("turtle_sniper", 12, {6.5f, 5.5f, 4.5f, 3.5f})
                .Done();
    {
        B b;
        for (float y : {-13.0f, -6.0f, 1.0f, 8.0f}) b.Squad(6.5f, y, "turtle_king");
        for (float y : {-9.5f, -2.5f, 4.5f}) b.Squad(14.5f, y, "turtle_general");
        b.Ys("rhino_big_rifle", 15, {13, 12, 11, -13, -12, -11}).Ys("turtle_sniper", 17, {13, 12, 11, -13, -12, -11});
        l[21] = b.Done();
    }
    return l;
}

const size_t kTotals[] = {10, 16, 16, 30, 30, 16, 8, 22, 15, 20, 14, 30, 16, 15, 42, 34, 25, 28, 64, 46, 250};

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
    const auto layouts = ExpectedLayouts();
    for (int stage = 1; stage <= 21; ++stage) {
        const std::string name = "Stage_" + std::to_string(stage);
        SCOPED_TRACE(name);
        size_t reportsBefore = b.h.crashReports().size();
        b.h.LoadScene(name);
        b.h.Step();
        ASSERT_EQ(b.h.activeScene(), name);
        std::vector<CrashReport> fresh(b.h.crashReports().begin() + long(reportsBefore), b.h.crashReports().end());
        EXPECT_TRUE(fresh.empty()) << battle::Describe(fresh);

        const Layout& expected = layouts.at(stage);
        ASSERT_EQ(expected.size(), kTotals[stage - 1]) << "the test's own table";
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
