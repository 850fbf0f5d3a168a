// Units: their stats from the table, damage and death, the drawing order, and the player's drag
// of a placed unit before the battle.
#include <gtest/gtest.h>

#include <cmath>

#include "BattleSupport.h"
#include "platform/input/InputDispatcher.h"
#include "platform/render/Camera.h"

using namespace platform;
using battle::Battle;

namespace {

// ---------------------------------------------------------------- stats

TEST(UnitStats, OwnUnitsGrowWithTheirLevelsClampedToFive) {
    Battle b;
    ASSERT_TRUE(b.Start("Stage_1", [](GameManager::SaveData& s) {
        Battle::Rich(s);
        // Rich has already written the save, so these five levels stand over whatever it set. 7
        // lies above the range and -1 below it; 5 is the highest level itself, and 2 and 3 lie
        // inside.
        s.upgrade_att = 7;
        s.upgrade_def = -1;
        s.upgrade_hp = 2;
        s.upgrade_range = 5;
        s.upgrade_att_spd = 3;
    }));
    ASSERT_TRUE(b.Deploy());
    Unit* u = b.Ally(0);
    ASSERT_TRUE(u);
    const auto& c = b.stat("robot_purple_club");
    EXPECT_TRUE(u->unitStat.is_ally);
    EXPECT_EQ(u->unitStat.character_id, "robot_purple_club");
    // Level 7 counts as 5 here, and level -1 counts as 0 on the next line, so defence is the bare
    // table value.
    EXPECT_FLOAT_EQ(u->unitStat.att, c.att + c.att_gr * 5);
    EXPECT_FLOAT_EQ(u->unitStat.def, c.def);
    EXPECT_FLOAT_EQ(u->unitStat.max_hp, c.hp + c.hp_gr * 2);
    EXPECT_FLOAT_EQ(u->unitStat.range, c.range + c.range_gr * 5);
    // att_spd is a cool-down, so its growth is subtracted: three levels make the unit attack
    // sooner, while the other stats go up.
    EXPECT_FLOAT_EQ(u->unitStat.att_spd, c.att_spd - c.att_spd_gr * 3);
    EXPECT_EQ(u->unitStat.hp, u->unitStat.max_hp);
    // The timer starts somewhere in the last fifth of the cool-down, from 0.8 to 1.0 of it, so
    // only the range is checked and not one value.
    EXPECT_GE(u->attackTimer(), 0.8f * u->unitStat.att_spd);
    EXPECT_LE(u->attackTimer(), 1.0f * u->unitStat.att_spd);
    EXPECT_FALSE(u->unitStat.is_dead);
    EXPECT_EQ(u->unitStat.kills, 0);
    // The stat panel counts the same levels as the fight: 5 for attack, none for defence.
    const std::string bonus = " <color=#00AA32>(+" + std::to_string(5 * int(c.att_gr)) + ")</color>";
    // The table value and the upgrade bonus are shown apart, the bonus in its own colour. With no
    // level counted the bonus text is left out altogether, as the defence line shows.
    EXPECT_EQ(b.cm().AttackText_number->text, std::to_string(int(c.att)) + bonus);
    EXPECT_EQ(b.cm().DefenseText_number->text, std::to_string(int(c.def)));
}

TEST(UnitStats, EnemiesGrowWithTheDifficultyClampedToHard) {
    // 0 and 2 are the ends of the range; 9 must act as 2 and -3 as 0. Each difficulty gets its own
    // Battle because the stats are read from the enemies as the stage placed them.
    for (int difficulty : {0, 2, 9, -3}) {
        SCOPED_TRACE(difficulty);
        Battle b;
        ASSERT_TRUE(b.Start("Stage_1", [difficulty](GameManager::SaveData& s) { s.difficulty = difficulty; }));
        float d = float(std::clamp(difficulty, 0, 2));
        // One table row serves for the whole loop below, so the test relies on Stage_1 fielding
        // rhino_small alone.
        const auto& c = b.stat("rhino_small");
        for (const auto& ref : b.cm().combatInfo.enemies) {
            const auto& s = ref->unitStat;
            EXPECT_FLOAT_EQ(s.att, c.att + c.att_gr * d);
            EXPECT_FLOAT_EQ(s.def, c.def + c.def_gr * d);
            EXPECT_FLOAT_EQ(s.max_hp, c.hp + c.hp_gr * d);
            EXPECT_FLOAT_EQ(s.range, c.range + c.range_gr * d);
            EXPECT_FLOAT_EQ(s.att_spd, c.att_spd - c.att_spd_gr * d);
            EXPECT_EQ(s.hp, s.max_hp);
            EXPECT_GE(ref->attackTimer(), 0.8f * s.att_spd);
            EXPECT_LE(ref->attackTimer(), s.att_spd);
        }
    }
}

// ---------------------------------------------------------------- damage and death

class DamageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(b.Start("Stage_1", Battle::Rich));
        ASSERT_TRUE(b.Deploy());
        b.h.Step();
        attacker = b.Ally(0);
        victim = b.Enemy(0);
        // A fatal failure in SetUp keeps the test body from running, so the tests use both
        // pointers without checking them again.
        ASSERT_TRUE(attacker && victim);
        // Round numbers in place of the table's, so the expected values can be worked out by hand:
        // a hit of 15 takes 15 - 5 = 10 of the 100 points.
        victim->unitStat.def = 5;
        victim->unitStat.hp = victim->unitStat.max_hp = 100;
    }
    Battle b;
    Unit* attacker = nullptr;
    Unit* victim = nullptr;
};

TEST_F(DamageTest, DefenceComesOffEveryHitAndAbsorbedHitsStillScratch) {
    // 6 - 5 leaves 1 point of damage, so 100 becomes 99, and a hit that is survived sets the flash
    // to 1.
    victim->GetDamage(6, attacker);  // def + 1
    EXPECT_FLOAT_EQ(victim->unitStat.hp, 99);
    EXPECT_FLOAT_EQ(victim->flashValue(), 1);
    int ones = 0;
    // Odd rounds hit for 5.5, which leaves half a point after defence, and even rounds for 2,
    // which leaves nothing. Both must take either 0 or exactly 1 point.
    for (int i = 0; i < 200; ++i) {
        float before = victim->unitStat.hp;
        victim->GetDamage(i % 2 ? 5.5f : 2.0f, attacker);  // def + 0.5, and below def
        float taken = before - victim->unitStat.hp;
        ASSERT_TRUE(taken == 0 || taken == 1) << taken;
        ones += taken == 1;
        // Up to 200 points could be lost in the loop, so the victim is refilled before it can die.
        // This comes after taken is worked out and does not disturb the count.
        if (victim->unitStat.hp < 3) victim->unitStat.hp = 100;
    }
    // If each hit scratches with an even chance, 200 hits give about 100 ones with a deviation
    // near 7. The limits lie more than five deviations away, so chance alone will hardly ever fail
    // the test.
    EXPECT_GT(ones, 60);
    EXPECT_LT(ones, 140);
}

TEST_F(DamageTest, TheKillingHitCreditsOnceNeverFlashesAndTheBodyFadesButStays) {
    // 15 - 5 takes exactly the 10 points left, which pins that reaching 0 is already death and not
    // only falling below it.
    victim->unitStat.hp = 10;
    victim->GetDamage(15, attacker);  // exactly to 0
    EXPECT_TRUE(victim->unitStat.is_dead);
    EXPECT_FLOAT_EQ(victim->unitStat.hp, 0);
    EXPECT_EQ(attacker->unitStat.kills, 1);
    EXPECT_FLOAT_EQ(victim->flashValue(), 0);
    // is_dead is already set, so this hit must change nothing: a second credit would raise kills
    // to 2, and a second subtraction would push hp below 0.
    victim->GetDamage(500, attacker);  // a second lethal hit in the same frame
    EXPECT_FLOAT_EQ(victim->unitStat.hp, 0);
    EXPECT_EQ(attacker->unitStat.kills, 1);
    EXPECT_TRUE(victim->col->isTrigger);

    auto* sr = victim->GetComponent<SpriteRenderer>();
    // A quarter of a second in, the body is about half faded and its collider is still enabled,
    // though only as a trigger. After 0.55 s in all, alpha is 0 and the collider is off.
    b.h.StepSeconds(0.25f);
    EXPECT_GT(sr->color.a, 0.3f);
    EXPECT_LT(sr->color.a, 0.7f);
    EXPECT_TRUE(victim->col->enabled());
    b.h.StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(sr->color.a, 0);
    EXPECT_FALSE(victim->col->enabled());
    b.h.Step(5);
    // The list keeps its order and length when a unit dies, so an index such as Enemy(0) still
    // names the same unit.
    EXPECT_EQ(b.Enemy(0), victim) << "the dead stay in their list";
    EXPECT_TRUE(victim->object().activeSelf());
    // Its bar shows empty and stays registered.
    int bars = 0;
    for (const auto& bar : b.bars().bars)
        if (bar->unit_script.get() == victim) {
            ++bars;
            EXPECT_FLOAT_EQ(bar->fillAmount(), 0);
        }
    EXPECT_EQ(bars, 1);
}

TEST_F(DamageTest, AnOpenPanelFollowsTheHitsDownToZero) {
    b.Tap(victim->AttackPointPosition().xy());
    b.h.StepSeconds(0.6f);
    ASSERT_EQ(b.cm().selectedUnit.get(), victim);
    // 40.9 - 5 takes 35.9 and leaves 64.1, shown as 64. No frame is stepped before the text is
    // read, so the hit itself has to refresh the panel.
    victim->GetDamage(40.9f, attacker);
    EXPECT_EQ(b.Text("UnitInfoPanel/HPText_number")->text, "64 / 100");
    // This hit is worth 195 points against the 64.1 left; the panel must show 0 and not a negative
    // number.
    victim->GetDamage(200, attacker);
    EXPECT_EQ(b.Text("UnitInfoPanel/HPText_number")->text, "0 / 100");
}

// ---------------------------------------------------------------- drawing order and facing

TEST(UnitDrawing, LowerUnitsDrawOverHigherOnesInBandsAndFaceTheirTarget) {
    Battle b;
    ASSERT_TRUE(b.Start("Stage_1", Battle::Rich));
    ASSERT_TRUE(b.Deploy());
    b.h.Step();
    Unit* u = b.Ally(0);
    auto* sr = u->GetComponent<SpriteRenderer>();
    struct Case {
        float y;
        int order;
    };
    // The orders match -10 * y rounded to the nearest whole number with halves going up: 0.5 gives
    // 1, 32.6 gives 33, -25.5 gives -25 and -0.5 gives 0. A lower unit thus gets a higher order,
    // in bands a tenth of a unit high.
    for (Case c : {Case{-0.05f, 1}, Case{-3.26f, 33}, Case{2.55f, -25}, Case{0.05f, 0}}) {
        u->transform().SetPosition({0, c.y, 0});
        b.h.Step();
        EXPECT_EQ(sr->sortingOrder, c.order) << c.y;
    }
    // Own units face right at scale 1, enemies left; a target within 0.1 in x turns nobody.
    Unit* enemy = b.Enemy(0);
    u->transform().SetPosition({0, 0, 0});
    // Combat is not started in this test, so the two are made each other's target by hand.
    u->target_obj = enemy;
    enemy->target_obj = u;
    b.h.Step();
    EXPECT_EQ(u->transform().localScale.x, 1);
    EXPECT_EQ(enemy->transform().localScale.x, 1);
    // Now the own unit stands to the right of the enemy, so both have to turn round and both
    // scales change sign.
    u->transform().SetPosition({20, 0, 0});
    b.h.Step();
    EXPECT_EQ(u->transform().localScale.x, -1);
    EXPECT_EQ(enemy->transform().localScale.x, -1);
    // The own unit is back on the left by only 0.05. Judged by side alone both would turn again,
    // but the gap is under 0.1, so they keep the -1 of the step before.
    u->transform().SetPosition({enemy->transform().position().x - 0.05f, 0, 0});
    b.h.Step();
    EXPECT_EQ(u->transform().localScale.x, -1);
    EXPECT_EQ(enemy->transform().localScale.x, -1);
}

// ---------------------------------------------------------------- drag and drop

class DragTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(b.Start("Stage_1", Battle::Rich));
        ASSERT_TRUE(b.Deploy());  // (5, 11)
        ASSERT_TRUE(b.Deploy());  // (5, 10)
        b.h.Step();
        first = b.Ally(0);
        second = b.Ally(1);
    }
    GridManager& g() { return b.grid(); }
    Vec2 Cell(int x, int y) { return g().CellPosition(x, y).xy(); }
    // Gives the one cell a unit stands on, or (-1, -1) when it holds none, as in the hand, or
    // several. No real cell has those indices, so a comparison with a cell then fails.
    std::pair<int, int> Holds(Unit* u) {
        return u->currentSlots.size() == 1 ? std::make_pair(u->currentSlots[0]->x, u->currentSlots[0]->y)
                                           : std::make_pair(-1, -1);
    }
    Battle b;
    Unit* first = nullptr;
    Unit* second = nullptr;
};

TEST_F(DragTest, ADropOnAFreeCellMovesTheUnitThere) {
    b.DragWorld(first->AttackPointPosition().xy(), Cell(2, 4));
    EXPECT_EQ(Holds(first), std::make_pair(2, 4));
    // A placed unit stands at its cell's position plus its own adjust_x and adjust_y, not at the
    // bare cell position.
    EXPECT_EQ(first->transform().position(), (Vec3{Cell(2, 4).x + first->adjust_x, Cell(2, 4).y + first->adjust_y, 0}));
    EXPECT_FALSE(g().Cell(5, 11)->isOccupied());
    EXPECT_EQ(g().Cell(2, 4)->occupiedUnit.get(), first);
    EXPECT_FALSE(g().isUnitDragging);
    EXPECT_FALSE(first->this_unit_dragging);
    EXPECT_FALSE(g().TrashBin->activeSelf());
    EXPECT_EQ(b.cm().combatInfo.allies.size(), 2u);
}

TEST_F(DragTest, ADropOnAnotherUnitSendsItBackToItsCells) {
    Vec3 start = first->transform().position();
    b.DragWorld(first->AttackPointPosition().xy(), second->AttackPointPosition().xy());
    // Compared exactly: a refused drop must put the unit back on the very same point, with no
    // drift left over from the drag.
    EXPECT_EQ(first->transform().position(), start);
    EXPECT_EQ(Holds(first), std::make_pair(5, 11));
    EXPECT_EQ(g().Cell(5, 11)->occupiedUnit.get(), first);
    EXPECT_EQ(g().Cell(5, 10)->occupiedUnit.get(), second);
    EXPECT_FALSE(g().Cell(5, 11)->sr->enabled());
}

TEST_F(DragTest, APressAndReleaseInPlaceKeepsTheUnitOnItsCell) {
    b.Tap(first->AttackPointPosition().xy());
    EXPECT_EQ(Holds(first), std::make_pair(5, 11));
    EXPECT_FALSE(g().isUnitDragging);
}

TEST_F(DragTest, BeyondTheGridTheBinTurnsOpaqueAndTheDropRefundsTheUnit) {
    const auto& c = b.stat("robot_purple_club");
    auto& info = b.cm().combatInfo;
    ASSERT_EQ(info.spent_violet, 2 * c.price_violet);
    Vec2 from = first->AttackPointPosition().xy();
    b.h.PointerDown(b.Screen(from));
    b.h.Step();
    EXPECT_TRUE(g().TrashBin->activeSelf());
    EXPECT_FLOAT_EQ(g().sr_trash_bin->color.a, 0.5f);
    // The first column right of the grid still counts as the grid's last column.
    b.h.PointerMove(b.Screen(Vec2{5.5f, 0.5f}));
    b.h.Step();
    EXPECT_FLOAT_EQ(g().sr_trash_bin->color.a, 0.5f);
    EXPECT_EQ(g().Cell(5, 6)->sr->sprite, g().grid_green);
    // One column further right the point no longer counts as the grid: the bin turns opaque and
    // the green mark on (5, 6) has to go.
    b.h.PointerMove(b.Screen(Vec2{6.5f, 0.5f}));
    b.h.Step();
    EXPECT_FLOAT_EQ(g().sr_trash_bin->color.a, 1.0f);
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 12; ++y) {
            GridSlot* s = g().Cell(x, y);
            // Cells whose sprite is switched off, such as the one under the other unit, show no
            // mark, so only the visible ones must be white again.
            if (s->sr->enabled()) {
                EXPECT_EQ(s->sr->sprite, g().grid_white) << x << "," << y;
            }
        }
    // The drop destroys the unit, after which the raw pointer first must not be used. The Ref is
    // taken beforehand because it can still be asked whether its unit exists.
    Ref<Unit> removed = first;
    size_t bars = b.bars().bars.size();
    b.h.PointerUp(b.Screen(Vec2{6.5f, 0.5f}));
    b.h.Step();
    EXPECT_FALSE(removed);
    EXPECT_EQ(info.allies.size(), 1u);
    EXPECT_EQ(info.spent_violet, c.price_violet);
    EXPECT_EQ(info.spent_sky, c.price_sky);
    EXPECT_EQ(info.deployed_robot_purple_club, 1);
    EXPECT_EQ(b.bars().bars.size(), bars - 1);
    EXPECT_FALSE(g().Cell(5, 11)->isOccupied());
    EXPECT_FALSE(g().TrashBin->activeSelf());
    // The panel shows the saved crystals less what the units still placed have cost, here the
    // price of one.
    EXPECT_EQ(b.Text("UnitsPanel/StatPanel/VioletCrystalText")->text,
              std::to_string(b.gm().saveData->violetCrystal - c.price_violet));
    EXPECT_TRUE(b.cm().AdvanceButton->interactable);

    // The last one out disables the advance button.
    b.DragWorld(second->AttackPointPosition().xy(), {9, -3});
    EXPECT_TRUE(info.allies.empty());
    EXPECT_EQ(info.spent_violet, 0);
    EXPECT_EQ(info.deployed_robot_purple_club, 0);
    EXPECT_FALSE(b.cm().AdvanceButton->interactable);
}

TEST_F(DragTest, AFreedSpawnSpotIsTakenBackAndTheSpotMovesOn) {
    // The spot is at (5, 9); a unit dropped there pushes it on to (5, 8).
    ASSERT_EQ(g().currentSpawnSpots[0].get(), g().Cell(5, 9));
    b.DragWorld(first->AttackPointPosition().xy(), Cell(5, 9));
    EXPECT_EQ(Holds(first), std::make_pair(5, 9));
    ASSERT_EQ(g().currentSpawnSpots.size(), 1u);
    // Cell (5, 11) has just become free, yet the spot does not jump back to it but goes on down
    // the column.
    EXPECT_EQ(g().currentSpawnSpots[0].get(), g().Cell(5, 8));
    EXPECT_EQ(g().Cell(5, 8)->sr->sprite, g().grid_yellow);
}

TEST_F(DragTest, ATwoCellUnitOverColumnZeroLandsOnColumnsOneAndZero) {
    ASSERT_TRUE(b.Select("TankSkyButton"));
    ASSERT_TRUE(b.Deploy());
    b.h.Step();
    Unit* tank = b.Ally(2);
    ASSERT_EQ(tank->width, 2);
    // Left of the grid the drop is moved to the nearest column and is not a throw into the bin.
    // The tank's second cell lies to the left of its first, so column 0 can only be the second one
    // and the first becomes column 1.
    b.DragWorld(tank->AttackPointPosition().xy(), {-3, 0.5f});  // left of the grid
    ASSERT_EQ(tank->currentSlots.size(), 2u);
    EXPECT_EQ(tank->currentSlots[0].get(), g().Cell(1, 6));
    EXPECT_EQ(tank->currentSlots[1].get(), g().Cell(0, 6));
    // A two-cell unit stands midway between its cells, half a cell to the left of the first.
    EXPECT_FLOAT_EQ(tank->transform().position().x, Cell(1, 6).x - 0.5f + tank->adjust_x);
}

TEST_F(DragTest, PressesThatMustNotStartADrag) {
    // While one unit is in the hand, a press on another does nothing.
    b.h.PointerDown(b.Screen(first->AttackPointPosition().xy()), 0);
    b.h.Step();
    ASSERT_TRUE(first->this_unit_dragging);
    b.h.PointerDown(b.Screen(second->AttackPointPosition().xy()), 1);
    b.h.Step();
    EXPECT_FALSE(second->this_unit_dragging);
    EXPECT_EQ(Holds(second), std::make_pair(5, 10));
    // Both pointers go up before the camera case, so the press there is a new one and a false
    // isUnitDragging is not affected by the first drag.
    b.h.PointerUp(b.Screen(second->AttackPointPosition().xy()), 1);
    b.h.PointerUp(b.Screen(first->AttackPointPosition().xy()), 0);
    b.h.Step();
    EXPECT_FALSE(g().isUnitDragging);
    // While the camera is dragged, a press on a unit does nothing.
    g().isCameraMoving = true;
    b.h.PointerDown(b.Screen(first->AttackPointPosition().xy()));
    b.h.Step();
    EXPECT_FALSE(first->this_unit_dragging);
    EXPECT_FALSE(g().isUnitDragging);
}

TEST_F(DragTest, WhileAUnitIsInTheHandTapsDeploysAndTheAdvanceButtonWait) {
    b.h.PointerDown(b.Screen(first->AttackPointPosition().xy()));
    b.h.Step();
    ASSERT_TRUE(g().isUnitDragging);
    // A copy, so the check after the tap compares with the spots as they were before it.
    auto spot = g().currentSpawnSpots;
    // Its own former cell is free but promised back: a tap there does not take it.
    g().Cell(5, 11)->OnMouseDown();
    EXPECT_EQ(g().currentSpawnSpots, spot);
    // Called directly, without going through the buttons, so the refusal must come from these
    // methods themselves. The unit in the hand still counts among the two allies.
    g().SpawnUnit();
    b.cm().CombatStart();
    EXPECT_EQ(b.cm().combatInfo.allies.size(), 2u);
    EXPECT_FALSE(b.cm().combatInfo.combat_start);
    b.h.PointerUp(b.Screen(first->AttackPointPosition().xy()));
    b.h.Step();
    EXPECT_EQ(Holds(first), std::make_pair(5, 11));
}

TEST_F(DragTest, ADragWhosePointerIsLostEndsAsAFailedDrop) {
    Vec3 start = first->transform().position();
    b.h.PointerDown(b.Screen(first->AttackPointPosition().xy()));
    b.h.Step();
    b.h.PointerMove(b.Screen(Cell(1, 1)));
    b.h.Step();
    ASSERT_TRUE(first->currentSlots.empty());
    ASSERT_TRUE(g().TrashBin->activeSelf());
    // The release never reaches the unit (its pointer track was dropped).
    platform::InputOf(b.h.engine()).SetPointerHeld(0, false);
    // In this frame the unit finds that its pointer is no longer held and ends the drag itself,
    // with the same result as a refused drop.
    b.h.Step();
    EXPECT_FALSE(first->this_unit_dragging);
    EXPECT_FALSE(g().isUnitDragging);
    EXPECT_EQ(first->transform().position(), start);
    EXPECT_EQ(Holds(first), std::make_pair(5, 11));
    EXPECT_FALSE(g().TrashBin->activeSelf());
    EXPECT_EQ(g().Cell(1, 1)->sr->sprite, g().grid_white);
}

TEST_F(DragTest, ADragBeganByASecondFingerLastsAsLongAsThatFinger) {
    b.h.PointerDown(b.Screen(first->AttackPointPosition().xy()), 1);
    b.h.Step();
    b.h.Step();  // the first finger is not down: the drag goes on all the same
    ASSERT_TRUE(first->this_unit_dragging);
    b.h.PointerMove(b.Screen(Cell(1, 2)), 1);
    b.h.Step();
    // The tolerance covers the way from world to screen and back, which the pointer position
    // takes.
    EXPECT_NEAR(first->transform().position().x, Cell(1, 2).x, 1e-3);
    b.h.PointerUp(b.Screen(Cell(1, 2)), 1);
    b.h.Step();
    EXPECT_EQ(Holds(first), std::make_pair(1, 2));
    // The same finger lifted without its release reaching the unit: a failed drop.
    b.h.PointerDown(b.Screen(first->AttackPointPosition().xy()), 1);
    b.h.Step();
    b.h.PointerMove(b.Screen(Cell(3, 3)), 1);
    b.h.Step();
    platform::InputOf(b.h.engine()).SetPointerHeld(1, false);
    b.h.Step();
    EXPECT_FALSE(first->this_unit_dragging);
    EXPECT_EQ(Holds(first), std::make_pair(1, 2));
}

TEST_F(DragTest, AFailedDropWhoseCellsWereTakenFindsTheNextFreePlace) {
    b.h.PointerDown(b.Screen(first->AttackPointPosition().xy()));
    b.h.Step();
    // Something takes its former cell meanwhile.
    second->SetOccupiedSlots({g().Cell(5, 11)});
    // The drag now fails while (5, 11) belongs to the other unit, so going back there would put
    // two units on one cell.
    platform::InputOf(b.h.engine()).SetPointerHeld(0, false);
    b.h.Step();
    ASSERT_EQ(first->currentSlots.size(), 1u);
    GridSlot* now = first->currentSlots[0].get();
    // Which cell is chosen is left open. It must be a different one, unit and cell must name each
    // other, and the unit must stand there.
    EXPECT_EQ(now->occupiedUnit.get(), first);
    EXPECT_NE(now, g().Cell(5, 11));
    EXPECT_EQ(first->transform().position().x, now->transform().position().x + first->adjust_x);
}

TEST_F(DragTest, AScreenWithoutHeightMovesNothingAndTheDropGoesBack) {
    Vec3 start = first->transform().position();
    b.h.PointerDown(b.Screen(first->AttackPointPosition().xy()));
    b.h.Step();
    b.h.engine().SetScreenSize(1280, 0);
    // Given directly in pixels, so the test needs no conversion through the camera while the
    // height is 0.
    b.h.PointerMove({640, 100});
    b.h.Step();
    EXPECT_EQ(first->transform().position(), start);
    b.h.PointerUp({640, 100});
    b.h.Step();
    EXPECT_EQ(first->transform().position(), start);
    EXPECT_EQ(Holds(first), std::make_pair(5, 11));
    // The bars take their place from their units, so an infinite or undefined position from a
    // division by the zero height would show up here too.
    for (const auto& bar : b.bars().bars) {
        Vec3 p = bar->transform().position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
    b.h.engine().SetScreenSize(1280, 720);
}

}  // namespace
