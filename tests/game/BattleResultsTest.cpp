// The end of a battle: the end check and its timing, the result music, the clear mark and the
// analytics event, the results panel settling the battle into save.json, the one refund after a
// defeat and the developer replay. Also the first stage fought for real, won and lost.
#include <gtest/gtest.h>

#include <ctime>
#include <limits>
#include <string>

#include "BattleSupport.h"
#include "platform/io/Json.h"

using namespace platform;
using battle::Battle;

namespace {

// The music checks compare pointers, not names, so they rely on a repeated load of one path giving
// back the same clip object.
const AudioClip* Clip(const char* name) { return ResourceLoader::Load<AudioClip>(std::string("sound/") + name); }

// Reads the disk anew at each call, so a test can compare the file before and after a click. With
// no file it returns a default Json, so the empty result is not dereferenced.
Json SavedFile(Battle& b) {
    auto text = b.h.ReadFile("save.json");
    return text ? Json::parse(*text) : Json();
}

// Local time, in the form of the save's `cleared` field, such as 1999-01-01. Ten characters and
// the terminator fit the 16-byte buffer.
std::string Today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[16];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d", &local);
    return buffer;
}

// The parameters of the last event of that name: StageName, Difficulty.
std::pair<std::string, int64_t> EventParams(Battle& b, const std::string& name) {
    // Searched from the newest event back, so an earlier one of the same name cannot answer for
    // the latest.
    for (auto it = b.h.analyticsEvents().rbegin(); it != b.h.analyticsEvents().rend(); ++it) {
        if (it->name != name) continue;
        // The size is tested again below because EXPECT_EQ does not stop the function, and
        // indexing a shorter list would be out of bounds. ADD_FAILURE stands in for an ASSERT,
        // which needs a function returning void; the caller then gets an empty name and 0.
        EXPECT_EQ(it->params.size(), 2u);
        if (it->params.size() != 2 || it->params[0].first != "StageName" || it->params[1].first != "Difficulty") {
            ADD_FAILURE() << "parameters of " << name;
            return {};
        }
        return {std::get<std::string>(it->params[0].second), std::get<int64_t>(it->params[1].second)};
    }
    ADD_FAILURE() << "no event " << name;
    return {};
}

// A running battle whose outcome the test decides by killing units.
class EndCheck : public ::testing::Test {
protected:
    // Leaves a fight in progress with two allies, the club at index 0 and the rifle at index 1.
    // Spending is already counted in combatInfo by then, but the balances are charged only when
    // the results settle.
    void Begin(const std::string& stage = "Stage_1", const std::function<void(GameManager::SaveData&)>& more = {}) {
        ASSERT_TRUE(b.Start(stage, [&](GameManager::SaveData& s) {
            s.violetCrystal = 1000;
            s.skyCrystal = 800;
            s.difficulty = 1;
            // Runs last so that a test can override the three values above, as the limit test does
            // with its balances near the maximum.
            if (more) more(s);
        }));
        ASSERT_TRUE(b.DeployType("RobotPurpleClubButton"));
        ASSERT_TRUE(b.DeployType("RobotPurpleRifleButton"));
        b.h.Step();
        ASSERT_TRUE(b.Advance());
        // Frames of a quarter second from a clean clock: the check's steps fall on known frames.
        b.h.SetFrameDelta(0.25f);
        // Zeroed after Advance, so that time already on the clock does not bring the first check
        // forward.
        b.cm().timer = 0;
    }
    // `by` is the unit credited with the kills; left null, the units die with no killer named.
    // Dead units keep their place in these lists, as the first-stage test relies on when it counts
    // is_dead after the fight.
    void KillAll(bool allies, Unit* by = nullptr) {
        for (const auto& u : allies ? b.cm().combatInfo.allies : b.cm().combatInfo.enemies) u->GetDamage(1e9f, by);
    }
    CombatManager::CombatInfo& info() { return b.cm().combatInfo; }
    Battle b;
};

// Sets out the timetable the other tests build on. From a zero timer the check falls on frame 9,
// since 2.0 is not yet past the limit and 2.25 is. The results follow five frames later, at T +
// 1.25, so Step(14) after the killing blow lands exactly on the open panel.
TEST_F(EndCheck, TheCheckEveryTwoSecondsEndsTheBattleInTimedSteps) {
    Begin();
    KillAll(false, b.Ally(0));
    b.h.Step(8);  // exactly 2 s: no check yet
    EXPECT_FLOAT_EQ(b.cm().timer, 2);
    b.h.Step();  // T: the check finds the enemies gone
    EXPECT_FLOAT_EQ(b.cm().timer, 0);
    EXPECT_TRUE(info().combat_start);
    // Each wait ends at the first frame past it: the music at T + 0.25, the end of the
    // battle at T + 0.75 (0.15 + 0.4 s), the results at T + 1.25 (a further 0.45 s).
    b.h.Step(2);
    // Two frames on, at T + 0.5, the 0.55 s of the first two waits are not yet over, so the battle
    // still counts as running.
    EXPECT_TRUE(info().combat_start);
    b.h.Step();
    EXPECT_FALSE(info().combat_start);
    EXPECT_TRUE(info().combat_ended);
    EXPECT_FALSE(b.ResultsShown());
    // T + 1.0: the battle has ended, but neither the panel nor the event may appear before the
    // last wait is over.
    b.h.Step();
    EXPECT_FALSE(b.ResultsShown());
    EXPECT_EQ(b.h.CountEvents("StageClear"), 0);
    b.h.Step();
    EXPECT_TRUE(b.ResultsShown());
    EXPECT_EQ(b.h.CountEvents("StageClear"), 1);
    EXPECT_EQ(EventParams(b, "StageClear"), (std::pair<std::string, int64_t>{"Stage_1", 1}));
    EXPECT_EQ(b.gm().saveData->clearedStages, std::vector<std::string>{"Stage_1"});
    // Nothing more: the clock stands and no second check settles anything again.
    float timer = b.cm().timer;
    int violet = b.gm().saveData->violetCrystal;
    // Twenty frames are 5 s, enough for two more checks if the clock still ran. The timer can be
    // compared exactly because nothing may add to it.
    b.h.Step(20);
    EXPECT_EQ(b.cm().timer, timer);
    EXPECT_EQ(b.h.CountEvents("StageClear"), 1);
    EXPECT_EQ(b.gm().saveData->violetCrystal, violet);
    EXPECT_EQ(b.Music(), Clip("bgm_battle_end_win"));
    EXPECT_TRUE(b.h.crashReports().empty()) << battle::Describe(b.h.crashReports());
}

// The enemies' absence decides, even with no ally left to enjoy it. A change that looked at the
// allies first would turn this draw into a StageFail.
TEST_F(EndCheck, BothSidesGoneIsAVictory) {
    Begin();
    KillAll(true);
    KillAll(false);
    b.h.Step(14);
    EXPECT_TRUE(b.ResultsShown());
    EXPECT_EQ(b.h.CountEvents("StageClear"), 1);
    EXPECT_EQ(b.h.CountEvents("StageFail"), 0);
    EXPECT_EQ(b.cm().ResultsTitle->text, b.gm().GetLocalizedText("Victory"));
    b.h.Step(8);
    EXPECT_EQ(b.Music(), Clip("bgm_battle_end_win"));
}

// The music and the result are decided at different moments. The check on frame 9 sees living
// enemies and no allies, and the defeat music follows on frame 10. The enemies die after that, and
// frame 14 settles a victory. The music is not chosen again, so a won battle keeps the losing
// tune.
TEST_F(EndCheck, TheOutcomeIsTakenAtTheLastStep) {
    // The last ally falls; the last enemy falls after the defeat music but before the results.
    Begin();
    KillAll(true);
    b.h.Step(10);  // the check and the defeat music
    KillAll(false);
    b.h.Step(4);
    ASSERT_TRUE(b.ResultsShown());
    EXPECT_EQ(b.h.CountEvents("StageClear"), 1);
    EXPECT_EQ(b.h.CountEvents("StageFail"), 0);
    b.h.Step(8);
    EXPECT_EQ(b.Music(), Clip("bgm_battle_end_lose"));
}

// Starts with Stage_21 already listed and an old date, so both rules show: the list must not grow
// a duplicate, while the date is overwritten even on a repeated clear.
TEST_F(EndCheck, TheLastStageDatesTheCampaignAndAClearedStageIsListedOnce) {
    Begin("Stage_21", [](GameManager::SaveData& s) {
        s.clearedStages = {"Stage_1", "Stage_21"};
        s.cleared = "1999-01-01";
    });
    KillAll(false, b.Ally(0));
    b.h.Step(14);
    ASSERT_TRUE(b.ResultsShown());
    EXPECT_EQ(b.gm().saveData->clearedStages, (std::vector<std::string>{"Stage_1", "Stage_21"}));
    EXPECT_EQ(b.gm().saveData->cleared, Today());
    Json saved = SavedFile(b);
    EXPECT_EQ(saved["cleared"], Today());
    EXPECT_EQ(EventParams(b, "StageClear").first, "Stage_21");
}

// ---------------------------------------------------------------- the results

TEST_F(EndCheck, AVictorySettlesRewardSpendingAndCountersIntoTheSave) {
    // Begin is bypassed because this test needs its own squad and counters. The seeds 7, 2 and 5
    // are not zero so that adding to a counter can be told from overwriting it.
    ASSERT_TRUE(b.Start("Stage_1", [](GameManager::SaveData& s) {
        s.violetCrystal = 1000;
        s.skyCrystal = 800;
        s.spent_violetCrystal = 7;
        s.deployed_robot_purple_club = 2;
        s.kills_robot_purple_rifle = 5;
    }));
    // The order fixes the indices used below: 0 and 1 are clubs, 2 the rifle, 3 the tank, and 4
    // the club that will be dropped.
    for (const char* name : {"RobotPurpleClubButton", "RobotPurpleClubButton", "RobotPurpleRifleButton",
                             "TankSkyButton", "RobotPurpleClubButton"})
        ASSERT_TRUE(b.DeployType(name));
    b.h.Step();
    // The last club goes back to the bin before the battle: it costs and counts nothing.
    b.DragWorld(b.Ally(4)->AttackPointPosition().xy(), {9, -3});
    b.h.Step();
    ASSERT_EQ(info().allies.size(), 4u);
    // Copied before the fight, so the later sums are checked against what was spent at deployment
    // and not against a value the settlement might have changed.
    const int spentViolet = info().spent_violet, spentSky = info().spent_sky;
    const auto& club = b.stat("robot_purple_club");
    // Works the violet sum out again from the unit prices. Two clubs are counted, not three, which
    // shows that the binned one was paid back.
    ASSERT_EQ(spentViolet, 2 * club.price_violet + b.stat("robot_purple_rifle").price_violet + b.stat("tank_sky").price_violet);
    ASSERT_TRUE(b.Advance());
    b.h.SetFrameDelta(0.25f);
    // Kills: the first club 6, the rifle 3, the tank 1. Losses: the second club.
    for (size_t i = 0; i < 10; ++i) b.Enemy(i)->GetDamage(1e9f, b.Ally(i < 6 ? 0 : i < 9 ? 2 : 3));
    // Enemy 0 is already dead and serves only as the named attacker. The loss is counted by the
    // type of the ally that fell.
    b.Ally(1)->GetDamage(1e9f, b.Enemy(0));
    ASSERT_TRUE(b.FightToResults(5));

    const auto& s = *b.gm().saveData;
    const int rewardViolet = b.cm().reward_violet, rewardSky = b.cm().reward_sky;
    ASSERT_GT(rewardViolet, 0);
    // Reward and spending are settled together here; nothing was taken from the balance while
    // deploying.
    EXPECT_EQ(s.violetCrystal, 1000 + rewardViolet - spentViolet);
    EXPECT_EQ(s.skyCrystal, 800 + rewardSky - spentSky);
    EXPECT_EQ(s.spent_violetCrystal, 7 + spentViolet);
    EXPECT_EQ(s.spent_skyCrystal, spentSky);
    // Two from earlier battles and the two that fought. The third club, dropped in the bin, would
    // make it 5.
    EXPECT_EQ(s.deployed_robot_purple_club, 2 + 2);
    EXPECT_EQ(s.deployed_robot_purple_rifle, 1);
    EXPECT_EQ(s.deployed_tank_sky, 1);
    // Types that were not deployed must stay at zero; the sum checks them in one go.
    EXPECT_EQ(s.deployed_robot_sky_fist + s.deployed_tank_purple, 0);
    EXPECT_EQ(s.kills_robot_purple_club, 6);
    EXPECT_EQ(s.kills_robot_purple_rifle, 5 + 3);
    EXPECT_EQ(s.kills_tank_sky, 1);
    EXPECT_EQ(s.lost_robot_purple_club, 1);
    EXPECT_EQ(s.lost_robot_purple_rifle + s.lost_tank_sky + s.lost_robot_sky_fist + s.lost_tank_purple, 0);
    // The file says the same.
    Json saved = SavedFile(b);
    EXPECT_EQ(saved["violetCrystal"], s.violetCrystal);
    EXPECT_EQ(saved["skyCrystal"], s.skyCrystal);
    EXPECT_EQ(saved["kills_robot_purple_club"], 6);
    EXPECT_EQ(saved["lost_robot_purple_club"], 1);
    EXPECT_EQ(saved["deployed_robot_purple_club"], 4);
    EXPECT_EQ(saved["clearedStages"], Json::array({"Stage_1"}));

    // The panel.
    CombatManager& cm = b.cm();
    EXPECT_TRUE(cm.CoverPanel->activeSelf());
    EXPECT_EQ(cm.ResultsTitle->text, b.gm().GetLocalizedText("Victory"));
    EXPECT_EQ(cm.SpentViolet->text, std::to_string(spentViolet));
    EXPECT_EQ(cm.SpentSky->text, std::to_string(spentSky));
    EXPECT_EQ(cm.EarnedViolet->text, std::to_string(rewardViolet));
    EXPECT_EQ(cm.EarnedSky->text, std::to_string(rewardSky));
    EXPECT_TRUE(cm.HomeButton_victory->object().activeSelf());
    EXPECT_FALSE(cm.HomeButton_defeat->object().activeSelf());
    // The refund is offered for a defeat only, so its button stays hidden.
    EXPECT_FALSE(cm.RewardAdButton->object().activeSelf());
    // Settled once, whoever asks again.
    cm.OpenResultsPanel(true);
    EXPECT_EQ(b.gm().saveData->violetCrystal, 1000 + rewardViolet - spentViolet);
    b.UISounds();
    ASSERT_TRUE(b.Click("ResultsPanel/HomeButton_victory"));
    b.h.Step();
    EXPECT_EQ(b.h.activeScene(), "Main");
    EXPECT_TRUE(b.h.crashReports().empty()) << battle::Describe(b.h.crashReports());
}

TEST_F(EndCheck, ARewardBelowTheSpendingLowersTheBalances) {
    Begin();
    // Written after Begin because the stage's own reward is in place by then. With the prices the
    // first-stage test works with, club 60 and 15, rifle 85 and 35, the balances end at 1000 + 10
    // - 145 = 865 violet and 800 - 50 = 750 sky. A net loss is allowed and must not be cut off at
    // zero.
    info().reward_violet = 10;
    info().reward_sky = 0;
    KillAll(false, b.Ally(0));
    b.h.Step(14);
    ASSERT_TRUE(b.ResultsShown());
    EXPECT_EQ(b.gm().saveData->violetCrystal, 1000 + 10 - info().spent_violet);
    EXPECT_EQ(b.gm().saveData->skyCrystal, 800 - info().spent_sky);
    EXPECT_EQ(b.cm().EarnedViolet->text, "10");
}

// A defeat pays no reward but still takes the spending. At 145 violet for the squad, 1000 falls to
// 855, and the refund brings it back to 1000. Memory and file are compared at both points, so each
// change must be saved at once and not left for a later save.
TEST_F(EndCheck, ADefeatChargesTheSpendingAndRefundsItOnce) {
    Begin();
    const int spentViolet = info().spent_violet, spentSky = info().spent_sky;
    KillAll(true, b.Enemy(0));
    b.h.Step(14);
    ASSERT_TRUE(b.ResultsShown());
    CombatManager& cm = b.cm();
    EXPECT_EQ(b.h.CountEvents("StageFail"), 1);
    EXPECT_EQ(EventParams(b, "StageFail"), (std::pair<std::string, int64_t>{"Stage_1", 1}));
    EXPECT_TRUE(b.gm().saveData->clearedStages.empty());
    EXPECT_EQ(cm.ResultsTitle->text, b.gm().GetLocalizedText("Defeat"));
    EXPECT_EQ(cm.EarnedViolet->text, "0");
    EXPECT_EQ(cm.EarnedSky->text, "0");
    EXPECT_FALSE(cm.HomeButton_victory->object().activeSelf());
    EXPECT_TRUE(cm.HomeButton_defeat->object().activeSelf());
    EXPECT_TRUE(cm.RewardAdButton->object().activeSelf());
    EXPECT_TRUE(cm.RewardAdButton->interactable);
    EXPECT_EQ(b.gm().saveData->violetCrystal, 1000 - spentViolet);
    EXPECT_EQ(SavedFile(b)["violetCrystal"], 1000 - spentViolet);
    EXPECT_EQ(b.gm().saveData->lost_robot_purple_club, 1);

    // Called for its effect: the sounds heard so far are taken out, so the 1 expected below
    // belongs to the click alone.
    b.UISounds();
    ASSERT_TRUE(b.Click("ResultsPanel/RewardAdButton"));
    EXPECT_EQ(b.UISounds(), 1);
    EXPECT_EQ(b.gm().saveData->violetCrystal, 1000);
    EXPECT_EQ(b.gm().saveData->skyCrystal, 800);
    EXPECT_EQ(SavedFile(b)["violetCrystal"], 1000);
    EXPECT_EQ(SavedFile(b)["skyCrystal"], 800);
    // The refund is shown in the earned fields, which stood at 0 until now.
    EXPECT_EQ(cm.EarnedViolet->text, std::to_string(spentViolet));
    EXPECT_EQ(cm.EarnedSky->text, std::to_string(spentSky));
    EXPECT_FALSE(cm.RewardAdButton->interactable);
    // The totals and counters keep what the results added.
    EXPECT_EQ(b.gm().saveData->spent_violetCrystal, spentViolet);
    EXPECT_EQ(b.gm().saveData->lost_robot_purple_club, 1);
    // A second press, however it comes, changes nothing.
    const std::string saved = *b.h.ReadFile("save.json");
    // Switching the button back on gets past its own lock, and the direct call skips the button
    // altogether. The refund must therefore remember by itself that it has been given. The press
    // also has to lock the button again.
    cm.RewardAdButton->interactable = true;
    ASSERT_TRUE(b.Click("ResultsPanel/RewardAdButton"));
    cm.RecoverLostCrystals();
    EXPECT_EQ(b.gm().saveData->violetCrystal, 1000);
    EXPECT_EQ(*b.h.ReadFile("save.json"), saved);
    EXPECT_FALSE(cm.RewardAdButton->interactable);
    ASSERT_TRUE(b.Click("ResultsPanel/HomeButton_defeat"));
    b.h.Step();
    EXPECT_EQ(b.h.activeScene(), "Main");
}

// A victory leaves the spending charged, so there is nothing to give back. The balance read just
// before the second call must stand.
TEST_F(EndCheck, NoRefundWithoutADefeat) {
    Begin();
    b.cm().RecoverLostCrystals();  // before any result
    KillAll(false, b.Ally(0));
    b.h.Step(14);
    ASSERT_TRUE(b.ResultsShown());
    int violet = b.gm().saveData->violetCrystal;
    b.cm().RecoverLostCrystals();  // after a victory
    EXPECT_EQ(b.gm().saveData->violetCrystal, violet);
}

// Balances near the 32-bit limit stick at it, in the results, the refund and the replay alike.
TEST_F(EndCheck, AVictoryNearTheLimitSticksAtItInsteadOfWrapping) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    Begin("Stage_1", [](GameManager::SaveData& s) {
        // kMax needs no capture because it is constexpr and used only for its constant value.
        s.violetCrystal = kMax - 100;
        s.skyCrystal = kMax - 100;
    });
    // The reward must exceed the 100 of headroom, or the limit would not be reached and the test
    // would prove nothing.
    ASSERT_GT(info().reward_violet, 100);
    ASSERT_GT(info().reward_sky, 100);
    KillAll(false, b.Ally(0));
    b.h.Step(14);
    ASSERT_TRUE(b.ResultsShown());
    EXPECT_EQ(b.gm().saveData->violetCrystal, kMax - info().spent_violet);
    EXPECT_EQ(b.gm().saveData->skyCrystal, kMax - info().spent_sky);
    EXPECT_EQ(SavedFile(b)["violetCrystal"], kMax - info().spent_violet);
    EXPECT_EQ(SavedFile(b)["skyCrystal"], kMax - info().spent_sky);
}

// Both ways of returning a defeat's spending must stop at the limit. Signed overflow is undefined
// in C++, so the bound has to be applied before a 32-bit sum can pass it.
TEST(BalanceLimit, TheRefundAndTheReplayStickAtTheLimit) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    for (bool replay : {false, true}) {
        SCOPED_TRACE(replay ? "developer replay" : "refund");
        // Built inside the loop, so the replay pass starts from a new game and not from one
        // already refunded.
        Battle b;
        ASSERT_TRUE(b.Start("Stage_1", Battle::Rich));
        ASSERT_TRUE(b.DeployType("TankSkyButton"));
        ASSERT_TRUE(b.Advance());
        for (const auto& u : b.cm().combatInfo.allies) Battle::Kill(u.get());
        ASSERT_TRUE(b.FightToResults(10));
        // The balance is put 1 below the limit, so a refund of 2 or more is needed to run into it.
        ASSERT_GT(b.cm().combatInfo.spent_violet, 1);
        ASSERT_GT(b.cm().combatInfo.spent_sky, 1);
        // Crystals that came from elsewhere since, up to just below the limit.
        b.gm().saveData->violetCrystal = kMax - 1;
        b.gm().saveData->skyCrystal = kMax - 1;
        // Calls the handler directly, so the developer button need not be made active first. The
        // file is read before another frame runs, so either path must save at once.
        if (replay)
            b.cm().DevButton(false);
        else
            ASSERT_TRUE(b.Click("ResultsPanel/RewardAdButton"));
        EXPECT_EQ(b.gm().saveData->violetCrystal, kMax);
        EXPECT_EQ(b.gm().saveData->skyCrystal, kMax);
        EXPECT_EQ(SavedFile(b)["violetCrystal"], kMax);
        EXPECT_EQ(SavedFile(b)["skyCrystal"], kMax);
    }
}

// ---------------------------------------------------------------- developer replay

TEST_F(EndCheck, TheReplayAfterAVictoryUndoesItsCrystalsAndItsClearMark) {
    Begin("Stage_1", [](GameManager::SaveData& s) { s.clearedStages = {"Stage_1", "Stage_2"}; });
    KillAll(false, b.Ally(0));
    b.h.Step(14);
    ASSERT_TRUE(b.ResultsShown());
    EXPECT_EQ(b.gm().saveData->clearedStages, (std::vector<std::string>{"Stage_1", "Stage_2"}));
    const int spent = b.gm().saveData->spent_violetCrystal;
    // Made active by hand so that the click below can reach it.
    b.cm().Dev_Button->object().SetActive(true);
    // Exactly one listener, so one click undoes the result once.
    ASSERT_EQ(b.cm().Dev_Button->onClick.listenerCount(), 1u);
    ASSERT_TRUE(b.Click("ResultsPanel/DevButton"));
    EXPECT_EQ(b.gm().saveData->violetCrystal, 1000);
    EXPECT_EQ(b.gm().saveData->skyCrystal, 800);
    EXPECT_EQ(b.gm().saveData->clearedStages, std::vector<std::string>{"Stage_2"});
    EXPECT_EQ(b.gm().saveData->spent_violetCrystal, spent) << "the totals stay as the results left them";
    EXPECT_EQ(SavedFile(b)["violetCrystal"], 1000);
    // The scene changes only on the next Step, so the old manager still answers here. Undoing the
    // result twice would take the reward off again and add the spending again, moving the balance
    // away from 1000.
    b.cm().DevButton(true);  // a second press in the same frame
    EXPECT_EQ(b.gm().saveData->violetCrystal, 1000);
    b.h.Step();
    EXPECT_EQ(b.h.activeScene(), "Stage_1");
    // cm() now gives the manager of the reloaded scene, with both flags clear.
    EXPECT_FALSE(b.cm().combatInfo.combat_start || b.cm().combatInfo.combat_ended) << "the stage starts afresh";
}

// Refund and replay share one rule: the spending comes back once. If the replay ignored the
// earlier refund, 145 violet spent would leave 1145 instead of 1000.
TEST_F(EndCheck, TheReplayAfterARefundedDefeatRefundsNothingMore) {
    Begin();
    KillAll(true, b.Enemy(0));
    b.h.Step(14);
    ASSERT_TRUE(b.ResultsShown());
    ASSERT_TRUE(b.Click("ResultsPanel/RewardAdButton"));
    ASSERT_EQ(b.gm().saveData->violetCrystal, 1000);
    b.cm().Dev_Button->object().SetActive(true);
    ASSERT_TRUE(b.Click("ResultsPanel/DevButton"));
    EXPECT_EQ(b.gm().saveData->violetCrystal, 1000);
    EXPECT_EQ(b.gm().saveData->skyCrystal, 800);
    b.h.Step();
    EXPECT_EQ(b.h.activeScene(), "Stage_1");
}

// The same rule from the other side: here the replay itself gives the spending back, and the
// refund asked for afterwards must find nothing left to return.
TEST_F(EndCheck, TheReplayAfterADefeatRefundsItsSpending) {
    Begin();
    KillAll(true, b.Enemy(0));
    b.h.Step(14);
    ASSERT_TRUE(b.ResultsShown());
    b.cm().Dev_Button->object().SetActive(true);
    ASSERT_TRUE(b.Click("ResultsPanel/DevButton"));
    EXPECT_EQ(b.gm().saveData->violetCrystal, 1000);
    EXPECT_EQ(b.gm().saveData->skyCrystal, 800);
    b.cm().RecoverLostCrystals();  // the replay is on its way: no second refund
    EXPECT_EQ(b.gm().saveData->violetCrystal, 1000);
}

// ---------------------------------------------------------------- the first stage, fought

TEST(FirstStage, TheStartingSquadWinsAndTheSaveHoldsTheBattle) {
    Battle b;
    ASSERT_TRUE(b.Start("Stage_1"));  // 300 violet, 200 sky, Easy
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(b.DeployType("RobotPurpleClubButton"));
    ASSERT_TRUE(b.DeployType("RobotSkyFistButton"));
    ASSERT_TRUE(b.DeployType("RobotPurpleRifleButton"));
    b.h.Step();
    ASSERT_TRUE(b.Advance());
    ASSERT_TRUE(b.FightToResults(120));
    EXPECT_EQ(b.cm().ResultsTitle->text, b.gm().GetLocalizedText("Victory"));
    EXPECT_EQ(b.h.CountEvents("StageClear"), 1);
    // The 0 is the default difficulty, which this test leaves unchanged.
    EXPECT_EQ(EventParams(b, "StageClear"), (std::pair<std::string, int64_t>{"Stage_1", 0}));

    // 3 x 60 + 25 + 85 = 290 violet and 3 x 15 + 80 + 35 = 160 sky spent; the stage's reward won.
    Json saved = SavedFile(b);
    EXPECT_EQ(saved["violetCrystal"], 300 + b.cm().reward_violet - 290);
    EXPECT_EQ(saved["skyCrystal"], 200 + b.cm().reward_sky - 160);
    EXPECT_EQ(saved["spent_violetCrystal"], 290);
    EXPECT_EQ(saved["spent_skyCrystal"], 160);
    EXPECT_EQ(saved["deployed_robot_purple_club"], 3);
    EXPECT_EQ(saved["deployed_robot_sky_fist"], 1);
    EXPECT_EQ(saved["deployed_robot_purple_rifle"], 1);
    EXPECT_EQ(saved["deployed_tank_purple"], 0);
    EXPECT_EQ(saved["deployed_tank_sky"], 0);
    EXPECT_EQ(saved["clearedStages"], Json::array({"Stage_1"}));
    // Every enemy's death is some unit's kill; each loss is a dead ally.
    int kills = 0, lostClubs = 0;
    // Fallen allies are still in the list, so their kills count too. The comparison adds 1 for
    // each dead club, as a bool converts to 0 or 1.
    for (const auto& u : b.cm().combatInfo.allies) {
        kills += u->unitStat.kills;
        lostClubs += u->unitStat.character_id == "robot_purple_club" && u->unitStat.is_dead;
    }
    EXPECT_EQ(kills, 10);
    // The same ten kills, this time from the file: the settlement must carry each unit's tally
    // into the counter of its type, losing none. get<int>() turns the Json values into numbers
    // that can be added.
    EXPECT_EQ(saved["kills_robot_purple_club"].get<int>() + saved["kills_robot_sky_fist"].get<int>() +
                  saved["kills_robot_purple_rifle"].get<int>(),
              10);
    EXPECT_EQ(saved["lost_robot_purple_club"], lostClubs);
    EXPECT_TRUE(b.h.crashReports().empty()) << battle::Describe(b.h.crashReports());
}

// One club costs 60 violet and 15 sky, so the defeat leaves 300 - 60 = 240 and 200 - 15 = 185. The
// refund restores 300 and 200, and asking again must not raise them to 360 and 215.
TEST(FirstStage, ALoneClubOnHardLosesAndItsCrystalsComeBackOnce) {
    Battle b;
    ASSERT_TRUE(b.Start("Stage_1", [](GameManager::SaveData& s) { s.difficulty = 2; }));
    ASSERT_TRUE(b.DeployType("RobotPurpleClubButton"));
    b.h.Step();
    ASSERT_TRUE(b.Advance());
    ASSERT_TRUE(b.FightToResults(120));
    EXPECT_EQ(b.cm().ResultsTitle->text, b.gm().GetLocalizedText("Defeat"));
    EXPECT_EQ(b.h.CountEvents("StageFail"), 1);
    EXPECT_EQ(EventParams(b, "StageFail"), (std::pair<std::string, int64_t>{"Stage_1", 2}));
    EXPECT_EQ(SavedFile(b)["violetCrystal"], 240);
    EXPECT_EQ(SavedFile(b)["skyCrystal"], 185);
    ASSERT_TRUE(b.Click("ResultsPanel/RewardAdButton"));
    EXPECT_EQ(SavedFile(b)["violetCrystal"], 300);
    EXPECT_EQ(SavedFile(b)["skyCrystal"], 200);
    b.cm().RecoverLostCrystals();
    EXPECT_EQ(SavedFile(b)["violetCrystal"], 300);
    EXPECT_EQ(b.gm().saveData->skyCrystal, 200);
    EXPECT_TRUE(b.h.crashReports().empty()) << battle::Describe(b.h.crashReports());
}

}  // namespace
