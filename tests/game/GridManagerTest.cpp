// The placement grid: the spawn spot, deployment through the deploy button, cell taps, the
// lookups of the unit drag, and grids too small for the game.
#include <gtest/gtest.h>

#include "BattleSupport.h"

using namespace platform;
using battle::Battle;

namespace {

class GridTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(b.Start("Stage_1", Battle::Rich)); }
    GridManager& g() { return b.grid(); }
    // The spot as (x, y) pairs, in list order.
    std::vector<std::pair<int, int>> Spot() {
        std::vector<std::pair<int, int>> s;
        for (const auto& c : g().currentSpawnSpots) s.push_back({c->x, c->y});
        return s;
    }
    const Sprite* Shown(int x, int y) {
        GridSlot* c = g().Cell(x, y);
        return c->sr->enabled() ? c->sr->sprite : nullptr;
    }
    Battle b;
};

TEST_F(GridTest, StartsWithTheTopRightCellYellowAndTheBinHiddenRightOfTheGrid) {
    EXPECT_EQ(Spot(), (std::vector<std::pair<int, int>>{{5, 11}}));
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 12; ++y)
            EXPECT_EQ(Shown(x, y), x == 5 && y == 11 ? g().grid_yellow : g().grid_white) << x << "," << y;
    ASSERT_TRUE(g().TrashBin);
    EXPECT_FALSE(g().TrashBin->activeSelf());
    EXPECT_EQ(g().TrashBin->transform().position(), (Vec3{-1 + 6 + 2, -6 + 6, 0}));
    EXPECT_EQ(g().selected_unit_id, "robot_purple_club");
    // Cells and the bin lie far below every unit, so a press on a unit reaches the unit.
    EXPECT_LT(g().Cell(0, 0)->sr->sortingOrder, -1000);
    EXPECT_LT(g().sr_trash_bin->sortingOrder, -1000);
}

TEST_F(GridTest, RepeatedDeploysFillColumnsTopDownFromTheRightThenStop) {
    std::vector<std::pair<int, int>> order;
    for (int x = 5; x >= 0; --x)
        for (int y = 11; y >= 0; --y) order.push_back({x, y});
    for (size_t i = 0; i < order.size(); ++i) {
        ASSERT_EQ(Spot(), (std::vector<std::pair<int, int>>{order[i]})) << "deploy " << i;
        ASSERT_TRUE(b.Deploy());
        ASSERT_EQ(b.cm().combatInfo.allies.size(), i + 1);
        Unit* u = b.Ally(i);
        // It stands on its cell, which it holds and which shows no highlight.
        Vec3 cell = g().CellPosition(order[i].first, order[i].second);
        EXPECT_EQ(u->transform().position(), (Vec3{cell.x + u->adjust_x, cell.y + u->adjust_y, 0}));
        ASSERT_EQ(u->currentSlots.size(), 1u);
        EXPECT_EQ(u->currentSlots[0].get(), g().Cell(order[i].first, order[i].second));
        EXPECT_EQ(g().Cell(order[i].first, order[i].second)->occupiedUnit.get(), u);
        EXPECT_EQ(Shown(order[i].first, order[i].second), nullptr);
    }
    EXPECT_TRUE(g().currentSpawnSpots.empty());
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 12; ++y) EXPECT_EQ(Shown(x, y), nullptr);
    // A full grid: the deploy button places nothing and makes no sound.
    b.UISounds();
    ASSERT_TRUE(b.Deploy());
    EXPECT_EQ(b.cm().combatInfo.allies.size(), 72u);
    EXPECT_EQ(b.UISounds(), 0);
    EXPECT_EQ(b.cm().combatInfo.deployed_robot_purple_club, 72);
}

TEST_F(GridTest, TheSearchWrapsFromColumnZeroToTheRightAndCoversEveryFreeCell) {
    // Occupy everything but (5, 3) and (0, 0); a spot at (1, 0) then finds (0, 0), then (5, 3).
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 12; ++y)
            if (!((x == 5 && y == 3) || (x == 0 && y == 0) || (x == 1 && y == 0))) {
                g().SetSpawnSpot(x, y);
                g().SpawnUnit();
            }
    g().SetSpawnSpot(1, 0);
    g().SpawnUnit();
    EXPECT_EQ(Spot(), (std::vector<std::pair<int, int>>{{0, 0}}));
    g().SpawnUnit();
    EXPECT_EQ(Spot(), (std::vector<std::pair<int, int>>{{5, 3}}));
    g().SpawnUnit();
    EXPECT_TRUE(Spot().empty());
}

TEST_F(GridTest, PickingATypeFitsTheSpotToItsWidth) {
    struct Case {
        std::pair<int, int> tap;
        const char* first;   // unit button picked first
        const char* second;  // then this one
        std::vector<std::pair<int, int>> spot;
    };
    const Case cases[] = {
        // a single cell in column 0 pairs with column 1 and searches from there
        {{0, 7}, nullptr, "TankPurpleButton", {{1, 7}, {0, 7}}},
        // elsewhere it pairs with its left neighbour
        {{3, 7}, nullptr, "TankSkyButton", {{3, 7}, {2, 7}}},
        // a pair back to one cell keeps the right-hand cell
        {{3, 7}, "TankSkyButton", "RobotSkyFistButton", {{3, 7}}},
        {{0, 2}, "TankSkyButton", "RobotPurpleRifleButton", {{1, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        ASSERT_TRUE(b.Select("RobotPurpleClubButton"));
        g().SetSpawnSpot(c.tap.first, c.tap.second);
        if (c.first) {
            ASSERT_TRUE(b.Select(c.first));
        }
        ASSERT_TRUE(b.Select(c.second));
        EXPECT_EQ(Spot(), c.spot);
        for (auto [x, y] : c.spot) EXPECT_EQ(Shown(x, y), g().grid_yellow);
    }
}

TEST_F(GridTest, TwoCellUnitsStandOnTheBorderOfTheirCellsAndFillPairs) {
    ASSERT_TRUE(b.Select("TankPurpleButton"));
    EXPECT_EQ(Spot(), (std::vector<std::pair<int, int>>{{5, 11}, {4, 11}}));
    ASSERT_TRUE(b.Deploy());
    Unit* tank = b.Ally(0);
    ASSERT_TRUE(tank);
    EXPECT_EQ(tank->width, 2);
    EXPECT_FLOAT_EQ(tank->transform().position().x, g().CellPosition(4, 11).x + 0.5f + tank->adjust_x);
    EXPECT_EQ(tank->currentSlots.size(), 2u);
    EXPECT_EQ(Spot(), (std::vector<std::pair<int, int>>{{5, 10}, {4, 10}}));

    // A tapped cell whose left neighbour is taken pairs with its right neighbour instead.
    ASSERT_TRUE(b.Select("RobotPurpleClubButton"));
    g().SetSpawnSpot(1, 5);
    g().SpawnUnit();
    ASSERT_TRUE(b.Select("TankSkyButton"));
    b.Tap(g().CellPosition(2, 5).xy());
    EXPECT_EQ(Spot(), (std::vector<std::pair<int, int>>{{2, 5}, {3, 5}}));
    g().SpawnUnit();
    Unit* second = b.Ally(2);
    EXPECT_FLOAT_EQ(second->transform().position().x, g().CellPosition(2, 5).x + 0.5f + second->adjust_x);
}

TEST_F(GridTest, ATapOnAFreeCellMovesTheSpotAndOnAnOccupiedCellClearsIt) {
    b.Tap(g().CellPosition(2, 3).xy());
    EXPECT_EQ(Spot(), (std::vector<std::pair<int, int>>{{2, 3}}));
    EXPECT_EQ(Shown(2, 3), g().grid_yellow);
    EXPECT_EQ(Shown(5, 11), g().grid_white);
    ASSERT_TRUE(b.Deploy());
    // The press on the unit's lower corner lands on the cell under it: the spot goes.
    Vec3 cell = g().CellPosition(2, 3);
    b.Tap({cell.x - 0.45f, cell.y - 0.45f});
    EXPECT_TRUE(Spot().empty());
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 12; ++y)
            if (!(x == 2 && y == 3)) {
                EXPECT_EQ(Shown(x, y), g().grid_white);
            }
    // Nothing to deploy onto until a free cell is tapped or a one-cell type is picked.
    ASSERT_TRUE(b.Deploy());
    EXPECT_EQ(b.cm().combatInfo.allies.size(), 1u);
    ASSERT_TRUE(b.Select("RobotSkyFistButton"));
    EXPECT_EQ(Spot(), (std::vector<std::pair<int, int>>{{5, 11}}));
}

TEST_F(GridTest, SlotLookupSnapsToTheEdgesAndOnlyTheFarRightRemoves) {
    // Grid corner (-1, -6), 6 x 12: world cell x -1..4, y -6..5.
    struct Case {
        int x, y, width;
        bool found;
        int col, row;
    };
    const Case cases[] = {
        {0, 0, 1, true, 1, 6},      {-5, 0, 1, true, 0, 6},    {2, 40, 1, true, 3, 11},
        {2, -40, 1, true, 3, 0},    {5, 0, 1, true, 5, 6},     {6, 0, 1, false, 0, 0},
        {6, 40, 1, false, 0, 0},    {-1, 0, 2, true, 1, 6},    {-9, -9, 2, true, 1, 0},
        {0, 0, 2, true, 1, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " width " << c.width);
        GridSlot* s = g().GetSlotAtMouse(c.x, c.y, c.width);
        ASSERT_EQ(s != nullptr, c.found);
        if (s) {
            EXPECT_EQ(std::make_pair(s->x, s->y), std::make_pair(c.col, c.row));
        }
    }
}

TEST_F(GridTest, ThePreviewPaintsFreeCellsGreenOrRedAndLeavesOccupiedOnesAlone) {
    g().SetSpawnSpot(3, 4);
    g().SpawnUnit();  // occupies (3, 4)
    g().HighlightArea(2, 4, 1);
    EXPECT_EQ(Shown(2, 4), g().grid_green);
    g().HighlightArea(4, 4, 2);  // (4, 4) free, (3, 4) taken
    EXPECT_EQ(Shown(4, 4), g().grid_red);
    EXPECT_EQ(Shown(3, 4), nullptr);
    EXPECT_EQ(Shown(2, 4), g().grid_white);
    g().HighlightArea(1, 0, 2);
    EXPECT_EQ(Shown(1, 0), g().grid_green);
    EXPECT_EQ(Shown(0, 0), g().grid_green);
    g().HighlightArea(0, 0, 2);  // no left neighbour: red, and nothing outside the grid
    EXPECT_EQ(Shown(0, 0), g().grid_red);
    g().HighlightArea(2, 2, 3);
    EXPECT_EQ(Shown(2, 2), g().grid_red);
    g().HighlightArea(2, 2, 0);
    EXPECT_EQ(Shown(2, 2), g().grid_white);
}

TEST_F(GridTest, TheBinShowsHalfSeeThroughOpaqueOverTheRemovalZoneAndHides) {
    g().TrashBinActivation(false);
    EXPECT_TRUE(g().TrashBin->activeSelf());
    EXPECT_FLOAT_EQ(g().sr_trash_bin->color.a, 0.5f);
    g().TrashBinActivation(true);
    EXPECT_FLOAT_EQ(g().sr_trash_bin->color.a, 1.0f);
    g().TrashBinDeactivation();
    EXPECT_FALSE(g().TrashBin->activeSelf());
}

TEST_F(GridTest, AnUnaffordableTypeIsNeverPlacedEvenIfTheButtonIsForced) {
    b.gm().saveData->violetCrystal = b.stat("tank_purple").price_violet - 1;
    ASSERT_TRUE(b.Select("TankPurpleButton"));
    EXPECT_FALSE(b.cm().DeployButton->interactable);
    b.cm().DeployButton->interactable = true;  // as a stale panel state would leave it
    b.UISounds();
    ASSERT_TRUE(b.Deploy());
    EXPECT_TRUE(b.cm().combatInfo.allies.empty());
    EXPECT_EQ(b.cm().combatInfo.spent_violet, 0);
    EXPECT_EQ(b.UISounds(), 0);
}

TEST(GridFaults, AGridTooSmallIsReportedAndEveryLookupStaysInside) {
    for (auto [scene, width] : {std::pair{"Stage_Narrow", 1}, std::pair{"Stage_NoGrid", 0}}) {
        SCOPED_TRACE(scene);
        Battle b;
        ASSERT_TRUE(b.Start(scene, Battle::Rich));
        EXPECT_EQ(b.h.CountReports("[Custom Exception] the grid of '" + std::string(scene) + "'"), 1)
            << battle::Describe(b.h.crashReports());
        GridManager& g = b.grid();
        EXPECT_EQ(g.Cell(width, 0), nullptr);
        EXPECT_EQ(g.Cell(-1, 0), nullptr);
        // A two-cell type: no pair fits, so no spot and nothing to deploy.
        ASSERT_TRUE(b.Select("TankSkyButton"));
        EXPECT_TRUE(g.currentSpawnSpots.empty());
        ASSERT_TRUE(b.Deploy());
        EXPECT_TRUE(b.cm().combatInfo.allies.empty());
        EXPECT_EQ(g.GetSlotAtMouse(-1, 0, 2), nullptr);
        // A one-cell type still fits the narrow grid.
        ASSERT_TRUE(b.Select("RobotPurpleClubButton"));
        ASSERT_TRUE(b.Deploy());
        EXPECT_EQ(b.cm().combatInfo.allies.size(), size_t(width));
        g.HighlightArea(0, 0, 2);
        b.h.Step(3);
    }
}

}  // namespace
