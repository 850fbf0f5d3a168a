// Every stage fought to its end: a full grid of own units against the stage's layout reaches a
// result, with no crash report and never a unit left attacking outside an attack animation.
#include <gtest/gtest.h>

#include <string>

#include "BattleSupport.h"

using namespace platform;
using battle::Battle;

namespace {

class BattleSweep : public ::testing::TestWithParam<int> {};

TEST_P(BattleSweep, AFullGridFightsTheStageToAResult) {
    const std::string stage = "Stage_" + std::to_string(GetParam());
    Battle b;
    ASSERT_TRUE(b.Start(stage, [](GameManager::SaveData& s) {
        Battle::Rich(s);
        s.difficulty = 1;
        s.upgrade_att = s.upgrade_hp = s.upgrade_def = 2;
    }));
    // Every own type, until not even a single-cell unit fits.
    const char* const mix[] = {"RobotPurpleClubButton", "RobotSkyFistButton", "RobotPurpleRifleButton",
                               "TankSkyButton", "RobotPurpleClubButton", "TankPurpleButton"};
    for (int i = 0; i < 400; ++i) {
        size_t before = b.cm().combatInfo.allies.size();
        if (!b.DeployType(mix[i % 6]) || b.cm().combatInfo.allies.size() == before)
            if (!b.DeployType("RobotPurpleClubButton") || b.cm().combatInfo.allies.size() == before) break;
    }
    EXPECT_TRUE(b.grid().currentSpawnSpots.empty()) << "the grid is full";
    b.h.Step();
    ASSERT_TRUE(b.Advance());
    EXPECT_TRUE(b.FightToResults(300)) << "no result after five minutes";
    EXPECT_TRUE(b.cm().combatInfo.combat_ended);
    EXPECT_EQ(b.h.CountEvents("StageClear") + b.h.CountEvents("StageFail"), 1);
    EXPECT_TRUE(b.h.crashReports().empty()) << battle::Describe(b.h.crashReports());
}

INSTANTIATE_TEST_SUITE_P(Stages, BattleSweep, ::testing::Range(1, 22),
                         [](const ::testing::TestParamInfo<int>& info) { return "Stage_" + std::to_string(info.param); });

}  // namespace
