// The campaign played as a player plays it, with the game's own resources: start, choose a
// difficulty, open the map, start the first stage, deploy, advance, win, go home.
#include <gtest/gtest.h>

#include "game/MenuFixture.h"
#include "platform/core/Registry.h"
#include "platform/ui/Button.h"

namespace {

using namespace menu_test;

const std::string kMapPath = "Canvas/MapPanel/Scroll View/Viewport/Content/Map/";

// Units fight once their attack clips can call them; before that a battle never ends.
bool UnitsFight() {
    const ComponentTypeInfo* unit = ComponentRegistry::Get().Find("Unit");
    return unit && unit->operations.count("AttackStart") > 0;
}

// Steps frames until the condition holds or the seconds run out.
template <class F>
bool StepUntil(Harness& h, float seconds, F&& done) {
    for (float t = 0; t < seconds; t += h.frameDelta()) {
        if (done()) return true;
        h.Step();
    }
    return done();
}

class CampaignScenario : public MainScreen {};

TEST_F(CampaignScenario, StartChooseADifficultyWinTheFirstStageAndComeHome) {
    if (!UnitsFight()) GTEST_SKIP() << "the units do not fight yet, so no battle can be won";
    Start();
    ASSERT_TRUE(h->Click("Canvas/DifficultyPanel/Easy"));
    Tap("Canvas/MenuPanel/StartBattle");
    ASSERT_TRUE(h->Click(kMapPath + "Stage_1"));
    ASSERT_TRUE(h->Click("Canvas/MapPanel/StartBattle"));
    ASSERT_TRUE(StepUntil(*h, 2, [&] { return h->activeScene() == "Stage_1"; }));
    h->StepSeconds(1);

    // As many of the first unit as the crystals buy, then forward.
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(h->Click("Canvas/UnitsPanel/DeployButton"));
        h->Step(5);
    }
    ASSERT_TRUE(Interactable("Canvas/MenuPanel/AdvanceButton")) << "nothing was deployed";
    ASSERT_TRUE(h->Click("Canvas/MenuPanel/AdvanceButton"));
    ASSERT_TRUE(StepUntil(*h, 300, [&] { return Active("Canvas/ResultsPanel"); })) << "the battle did not end";
    h->StepSeconds(1);
    ASSERT_TRUE(Active("Canvas/ResultsPanel/HomeButton_victory")) << "the first stage was lost";
    ASSERT_TRUE(h->Click("Canvas/ResultsPanel/HomeButton_victory"));
    ASSERT_TRUE(StepUntil(*h, 2, [&] { return h->activeScene() == "Main"; }));
    h->Step();

    // The main screen and save.json agree on the new balances and the cleared stage.
    auto stored = SaveFile();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->clearedStages, (std::vector<std::string>{"Stage_1"}));
    EXPECT_EQ(json::ToJson(*stored), json::ToJson(save()));
    EXPECT_EQ(TextOf("Canvas/CurrentStatePanel/VioletCrystalText"), std::to_string(stored->violetCrystal));
    EXPECT_EQ(TextOf("Canvas/CurrentStatePanel/SkyCrystalText"), std::to_string(stored->skyCrystal));
    EXPECT_EQ(TextOf("Canvas/CurrentStatePanel/ClearedStagesText"), "Stages cleared: 1");
    EXPECT_GT(stored->deployed_robot_purple_club, 0);
    Tap("Canvas/MenuPanel/StartBattle");
    EXPECT_TRUE(Active(kMapPath + "Stage_1/Clear"));
    EXPECT_FALSE(Interactable(kMapPath + "Stage_1"));
    EXPECT_TRUE(Interactable(kMapPath + "Stage_2"));
    EXPECT_FALSE(Interactable(kMapPath + "Stage_3"));
    EXPECT_EQ(h->CountReports("[Custom Exception]"), 0) << Describe(h->crashReports());
}

}  // namespace
