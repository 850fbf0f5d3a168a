// The battle manager: the start of a stage, the stat panel and its prices, deployment and its
// accounting, the sliding panels, the retreat, the target search, and the stage started
// without the game's managers.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <locale>
#include <stdexcept>
#include <unistd.h>

#include "BattleSupport.h"
#include "SoundManager.h"
#include "platform/audio/AudioSource.h"

using namespace platform;
using battle::Battle;

namespace {

// Index 0 is the type selected when a stage opens, so the start test expects alpha 1 at i == 0 and
// alpha 0 for the rest. Reordering the names breaks that check.
const char* const kUnitButtons[] = {"RobotPurpleClubButton", "RobotPurpleRifleButton", "RobotSkyFistButton",
                                    "TankPurpleButton", "TankSkyButton"};

// ---------------------------------------------------------------- start of a stage

TEST(BattleStart, TheScreenStartsOnTheClubWithEveryLabelInTheLanguage) {
    Battle b;
    ASSERT_TRUE(b.Start("Stage_1"));
    CombatManager& cm = b.cm();
    EXPECT_TRUE(b.h.crashReports().empty()) << battle::Describe(b.h.crashReports());
    ASSERT_EQ(cm.UnitButtonImages.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(b.h.Get<Image>(std::string("Canvas/UnitsPanel/") + kUnitButtons[i])->color.a, i == 0 ? 1 : 0)
            << kUnitButtons[i];
    const std::pair<const char*, const char*> texts[] = {
        {"UnitsPanel/StatPanel/UnitNameText", "Club Bot"},
        {"UnitsPanel/StatPanel/HPText", "HP"},
        {"UnitsPanel/StatPanel/AttackText", "Attack"},
        {"UnitsPanel/StatPanel/DefenseText", "Defense"},
        {"UnitsPanel/StatPanel/RangeText", "Range"},
        {"UnitsPanel/StatPanel/CooldownText", "Cooldown"},
        {"UnitsPanel/StatPanel/CostText", "Cost"},
        {"UnitsPanel/StatPanel/AttackText_number", "14"},
        {"UnitsPanel/StatPanel/DefenseText_number", "2"},
        {"UnitsPanel/StatPanel/HPText_number", "100"},
        {"UnitsPanel/StatPanel/RangeText_number", "1.2"},
        {"UnitsPanel/StatPanel/CooldownText_number", "1"},
        {"UnitsPanel/StatPanel/VioletCrystalText", "300"},
        {"UnitsPanel/StatPanel/SkyCrystalText", "200"},
        {"UnitsPanel/StatPanel/VioletCrystalCost", "60"},
        {"UnitsPanel/StatPanel/SkyCrystalCost", "15"},
        {"UnitsPanel/DeployButton/Text", "Deploy"},
        {"MenuPanel/AdvanceButton/Text", "Advance"},
        {"MenuPanel/RetreatButton/Text", "Retreat"},
        {"ConfirmPanel/YesButton/Text", "Yes"},
        {"ConfirmPanel/NoButton/Text", "No"},
        {"ResultsPanel/Spent", "Spent"},
        {"ResultsPanel/Earned", "Earned"},
        {"ResultsPanel/HomeButton_victory/Text", "Home"},
        {"ResultsPanel/HomeButton_defeat/Text", "Home"},
        {"ResultsPanel/RewardAdButton/Text", "Recover Crystals"},
        {"DragInstruction/Text", "Drag to move the view, pinch to zoom"},
        {"UnitInfoPanel/AttackText", "Attack"},
        {"UnitInfoPanel_Ally/CooldownText", "Cooldown"},
    };
    for (auto [path, text] : texts) {
        // A wrong path ends the test here with its name, before the next line would dereference a
        // null label.
        ASSERT_TRUE(b.Text(path)) << path;
        EXPECT_EQ(b.Text(path)->text, text) << path;
    }
    // Advance waits for the first deployed unit, while Deploy is open at once because the balance
    // of 300 and 200 covers the club's price of 60 and 15.
    EXPECT_FALSE(cm.AdvanceButton->interactable);
    EXPECT_TRUE(cm.DeployButton->interactable);
    // The stage's rewards, from the scene.
    EXPECT_EQ(cm.combatInfo.reward_violet, 530);
    EXPECT_EQ(cm.combatInfo.reward_sky, 490);
    // The literals above pin the scene's numbers. This pair checks that combatInfo holds the same
    // values as the manager's own fields.
    EXPECT_EQ(cm.combatInfo.reward_violet, cm.reward_violet);
    EXPECT_EQ(cm.combatInfo.reward_sky, cm.reward_sky);
    EXPECT_EQ(cm.currentSceneName, "Stage_1");
    // The order is compared by identity, button by button. PanelTest walks this same list to check
    // that all four are locked and freed together.
    ASSERT_EQ(cm.buttons.size(), 4u);
    EXPECT_EQ(cm.buttons[0].get(), cm.CloseUnitInfoPanelButton.get());
    EXPECT_EQ(cm.buttons[1].get(), cm.DeployButton.get());
    EXPECT_EQ(cm.buttons[2].get(), cm.AdvanceButton.get());
    EXPECT_EQ(cm.buttons[3].get(), cm.RetreatButton.get());
    EXPECT_FALSE(cm.combatInfo.combat_start || cm.combatInfo.combat_ended);
    EXPECT_FALSE(cm.CoverPanel->activeSelf() || cm.ConfirmPanel->activeSelf() || cm.ResultsPanel->activeSelf());
    // The panels rest where their slides expect them: information panels closed above the edge.
    EXPECT_GT(cm.UnitInfoPanel->transform().anchoredPosition.y, 0);
    // The sign of y carries the state, because a slide ends on the negated y: a closed information
    // panel is above zero, the resting menu below it. A panel resting at zero would have nowhere
    // to slide.
    EXPECT_GT(cm.UnitInfoPanel_ally->transform().anchoredPosition.y, 0);
    EXPECT_LT(cm.MenuPanel->transform().anchoredPosition.y, 0);
}

TEST(BattleStart, TheInstructionTakesTheLanguagesTextAndSize) {
    struct Case {
        SystemLanguage language;
        float size;  // 0: as the scene has it
    };
    const Case cases[] = {{SystemLanguage::English, 0}, {SystemLanguage::Korean, 0}, {SystemLanguage::French, 34},
                          {SystemLanguage::Italian, 34}, {SystemLanguage::German, 30}, {SystemLanguage::Spanish, 36}};
    for (const Case& c : cases) {
        // The language goes in through the options at construction, so each case needs a battle of
        // its own.
        Battle b(battle::Options(c.language));
        ASSERT_TRUE(b.Start("Stage_1"));
        SCOPED_TRACE(b.gm().GetLangCode());
        Text* t = b.Text("DragInstruction/Text");
        // Zero stands for the scene's own size of 36, so English, Korean and Spanish all expect
        // 36, while French and Italian expect 34 and German 30.
        EXPECT_FLOAT_EQ(t->fontSize, c.size > 0 ? c.size : 36);
        // Both sides come from the same table, so this proves which key the label uses, not that
        // the translation is right. The loop below rejects any text that begins with a bracket.
        EXPECT_EQ(t->text, b.gm().GetLocalizedText("DragInstruction"));
        // Every key the battle shows exists in the language.
        for (const char* key : {"HP", "Attack", "Defense", "Range", "Cooldown", "DeployButton", "AdvanceButton",
                                "RetreatButton", "Yes", "No", "Cost", "Spent", "Earned", "HomeButton",
                                "RewardedAdButton", "DragInstruction", "Victory", "Defeat", "RetreatContent",
                                "robot_purple_club", "robot_sky_fist", "robot_purple_rifle", "tank_purple", "tank_sky"})
            EXPECT_NE(b.gm().GetLocalizedText(key).front(), '[') << key;
        EXPECT_TRUE(b.h.crashReports().empty()) << battle::Describe(b.h.crashReports());
    }
}

// ---------------------------------------------------------------- number format and stat panel

TEST(FormatFloat, TwoDecimalsTiesToEvenAndAPoint) {
    // 0.125 and 0.375 are exact in binary, so they are true ties and go to the even digit: 0.12
    // and 0.38. 2.675f is stored slightly below 2.675 and still has to give 2.68, where a plain
    // "%.2f" would print 2.67. Trailing zeros and a bare point are dropped, and -0.004f must give
    // "0", not "-0".
    const std::pair<float, const char*> cases[] = {
        {0.125f, "0.12"}, {0.375f, "0.38"}, {2, "2"},       {1.5f, "1.5"},       {1.2f, "1.2"},
        {0.1f, "0.1"},    {-0.125f, "-0.12"}, {-0.375f, "-0.38"}, {1234.5678f, "1234.57"}, {0.004f, "0"},
        {-0.004f, "0"},   {0.005f, "0"},     {2.675f, "2.68"},   {0, "0"},            {10, "10"},
        {1.05f, "1.05"},  {0.995f, "1"},     {-2, "-2"},
    };
    for (auto [value, text] : cases) EXPECT_EQ(CombatManager::FormatFloat(value), text) << value;
}

// The process's locale switched to one whose decimal separator is a comma, for C and C++
// formatting alike, and back at the end.
class CommaLocale {
public:
    // Tries the installed locales first and builds one only when none of them formats with a
    // comma. If both ways fail, active() stays false and the test skips itself.
    CommaLocale() {
        // With a null name setlocale only reports the current setting. The string it returns
        // belongs to the C library and can be overwritten by the next call, so it is copied before
        // anything is switched.
        saved_ = std::setlocale(LC_ALL, nullptr);
        for (const char* name : kNames)
            if (Use(name)) return;
        // No such locale installed: build one from the system's locale sources, if it has them.
        dir_ = std::filesystem::temp_directory_path() / ("vf-locale-" + std::to_string(::getpid()));
        // The process id in the name keeps test processes that run side by side out of each
        // other's directory.
        std::filesystem::create_directories(dir_);
        // The compiled locale gets the very name that Use() asks for later, and the quotes keep a
        // temporary path with spaces in one piece.
        const std::string command = "localedef -i de_DE -f UTF-8 '" + (dir_ / "de_DE.UTF-8").string() + "' 2>/dev/null";
        if (std::system(command.c_str()) == 0) {
            ::setenv("LOCPATH", dir_.c_str(), 1);
            // LOCPATH has to be set before this call, since setlocale looks for the new locale
            // while it runs.
            Use("de_DE.UTF-8");
        }
    }
    // The order matters: making a named C++ locale global also sets the C locale, here to "C".
    // Restoring the saved C locale first would therefore be undone by the C++ call.
    ~CommaLocale() {
        std::locale::global(std::locale::classic());
        std::setlocale(LC_ALL, saved_.c_str());
        // An empty path means an installed locale was used, so there is neither a variable nor a
        // directory to take back.
        if (!dir_.empty()) {
            ::unsetenv("LOCPATH");
            // With an error code a failed removal is ignored. The throwing form could end the
            // process, because a destructor must not let an exception out.
            std::error_code ec;
            std::filesystem::remove_all(dir_, ec);
        }
    }
    bool active() const { return active_; }

private:
    // Systems spell the same locale differently, with "UTF-8", "utf8" or no codeset at all. The
    // first name that loads and has a decimal comma wins.
    static constexpr const char* kNames[] = {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE.utf8", "fr_FR.utf8", "de_DE"};
    // Switches the process to the named locale and reports whether numbers now take a comma.
    bool Use(const char* name) {
        // The check on the separator comes after the switch, so a locale that loads but uses a
        // point stays set until the next attempt or the destructor replaces it.
        if (!std::setlocale(LC_ALL, name) || std::localeconv()->decimal_point[0] != ',') return false;
        // The C++ library may refuse a name that the C library accepted, and then throws. That is
        // tolerated: the C side alone is enough to count as active.
        try {
            std::locale::global(std::locale(name));
        } catch (const std::runtime_error&) {
        }
        return active_ = true;
    }
    std::string saved_;
    std::filesystem::path dir_;
    bool active_ = false;
};

TEST(FormatFloat, APointUnderACommaLocaleToo) {
    // Lives until the end of the test, so the old locale also comes back when the skip or the
    // assertion below returns early.
    CommaLocale comma;
    if (!comma.active())
        GTEST_SKIP() << "no locale with a decimal comma can be set or built here (scripts/bootstrap installs "
                        "locales-all)";
    // Shows that the comma is really in effect. Without this probe the cases below could pass
    // under an ordinary locale and prove nothing.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    ASSERT_STREQ(probe, "1,5") << "the C library formats with a comma now";
    const std::pair<float, const char*> cases[] = {
        {1.5f, "1.5"}, {0.125f, "0.12"}, {2, "2"}, {1.2f, "1.2"}, {-0.375f, "-0.38"}, {1234.5678f, "1234.57"},
    };
    for (auto [value, text] : cases) EXPECT_EQ(CombatManager::FormatFloat(value), text) << value;
}

class StatPanelTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests may rely on a
    // started stage.
    void SetUp() override { ASSERT_TRUE(b.Start("Stage_1")); }
    std::string Number(const char* name) { return b.Text(std::string("UnitsPanel/StatPanel/") + name)->text; }
    Battle b;
};

TEST_F(StatPanelTest, UpgradeBonusesShowBesideTheBaseValues) {
    // A reference into the game's own table: the values written here are the ones StatPanelUpdate
    // reads.
    auto& s = b.stat("robot_purple_club");
    // The growth is cut to a whole number before it is multiplied: 2.9 becomes 2, and three levels
    // give +6. Multiplying first would give 8.7 and show +8. The base 12.7 is cut to 12 in the
    // same way.
    s.att = 12.7f, s.att_gr = 2.9f;
    s.def = 4.9f, s.def_gr = 0.4f;
    s.hp = 100, s.hp_gr = 10;
    s.range = 3, s.range_gr = 0.25f;
    s.att_spd = 1.2f, s.att_spd_gr = 0.1f;
    auto& save = *b.gm().saveData;
    // Level 0 for defense must show no bonus at all. Level 9 for health would give 90 at 10 a
    // level, yet +50 is expected below, which is what five levels give.
    save.upgrade_att = 3, save.upgrade_def = 0, save.upgrade_hp = 9, save.upgrade_range = 2, save.upgrade_att_spd = 1;
    b.cm().StatPanelUpdate("robot_purple_club");
    EXPECT_EQ(Number("AttackText_number"), "12 <color=#00AA32>(+6)</color>");
    EXPECT_EQ(Number("DefenseText_number"), "4");
    EXPECT_EQ(Number("HPText_number"), "100 <color=#00AA32>(+50)</color>");
    // Range and cooldown keep their fractions, unlike attack and defense: 2 levels of 0.25 show as
    // +0.5. The cooldown's bonus carries a minus, as an upgrade shortens it.
    EXPECT_EQ(Number("RangeText_number"), "3 <color=#00AA32>(+0.5)</color>");
    EXPECT_EQ(Number("CooldownText_number"), "1.2 <color=#00AA32>(-0.1)</color>");
    EXPECT_EQ(Number("UnitNameText"), "Club Bot");
}

TEST_F(StatPanelTest, APriceTheBalanceCoversShowsPlainOneCrystalLessShowsRed) {
    const auto& p = b.stat("tank_sky");
    struct Case {
        int violet, sky;
        bool violetOk, skyOk;
    };
    // A balance equal to the price is enough. One crystal less in one currency reddens only that
    // price, but still locks the deploy button, which needs both.
    const Case cases[] = {{p.price_violet, p.price_sky, true, true},
                          {p.price_violet - 1, p.price_sky, false, true},
                          {p.price_violet, p.price_sky - 1, true, false}};
    for (const Case& c : cases) {
        // The balances are written before the selection, because it is the selection that brings
        // the panel and the button up to date here.
        b.gm().saveData->violetCrystal = c.violet;
        b.gm().saveData->skyCrystal = c.sky;
        ASSERT_TRUE(b.Select("TankSkyButton"));
        auto shown = [](int price, bool ok) {
            return ok ? std::to_string(price) : "<color=#FF6767>" + std::to_string(price) + "</color>";
        };
        EXPECT_EQ(Number("VioletCrystalCost"), shown(p.price_violet, c.violetOk));
        EXPECT_EQ(Number("SkyCrystalCost"), shown(p.price_sky, c.skyOk));
        EXPECT_EQ(b.cm().DeployButton->interactable, c.violetOk && c.skyOk);
    }
}

TEST_F(StatPanelTest, SelectingATypeMarksItsButtonAndItsStats) {
    // UISounds() reports the sounds since its last call, so this call discards those of the start
    // and the next one counts the press alone.
    b.UISounds();
    ASSERT_TRUE(b.Select("TankPurpleButton"));
    EXPECT_EQ(b.UISounds(), 1);
    for (const char* name : kUnitButtons)
        EXPECT_FLOAT_EQ(b.h.Get<Image>(std::string("Canvas/UnitsPanel/") + name)->color.a,
                        std::string(name) == "TankPurpleButton" ? 1 : 0);
    EXPECT_EQ(Number("UnitNameText"), "Violet Tank");
    EXPECT_EQ(Number("AttackText_number"), std::to_string(int(b.stat("tank_purple").att)));
    EXPECT_EQ(b.grid().selected_unit_id, "tank_purple");
}

// ---------------------------------------------------------------- deployment and accounting

TEST(Deployment, TemporaryBalancesCountersAndTheDeployButtonFollowEveryPlacement) {
    Battle b;
    // The balances are set in the save before the stage takes them over, so the screen starts from
    // 400 and 300.
    ASSERT_TRUE(b.Start("Stage_1", [](GameManager::SaveData& s) {
        s.violetCrystal = 400;
        s.skyCrystal = 300;
    }));
    CombatManager& cm = b.cm();
    auto& info = cm.combatInfo;
    struct Step {
        const char* button;
        const char* id;
    };
    // The test keeps its own running balance. The violet one goes 400, 340, 255, 230, 170 over the
    // four placements, and both the spent totals and the labels are compared with it.
    int violet = 400, sky = 300;
    for (Step s : {Step{"RobotPurpleClubButton", "robot_purple_club"}, Step{"RobotPurpleRifleButton", "robot_purple_rifle"},
                   Step{"RobotSkyFistButton", "robot_sky_fist"}, Step{"RobotPurpleClubButton", "robot_purple_club"}}) {
        ASSERT_TRUE(b.Select(s.button));
        ASSERT_TRUE(cm.DeployButton->interactable) << s.id;
        ASSERT_TRUE(b.Deploy());
        violet -= b.stat(s.id).price_violet;
        sky -= b.stat(s.id).price_sky;
        EXPECT_EQ(info.spent_violet, 400 - violet);
        EXPECT_EQ(info.spent_sky, 300 - sky);
        EXPECT_EQ(b.Text("UnitsPanel/StatPanel/VioletCrystalText")->text, std::to_string(violet));
        EXPECT_EQ(b.Text("UnitsPanel/StatPanel/SkyCrystalText")->text, std::to_string(sky));
        // Checked after each placement: one ally is enough to enable Advance, and later placements
        // must not turn it off.
        EXPECT_TRUE(cm.AdvanceButton->interactable);
    }
    EXPECT_EQ(info.deployed_robot_purple_club, 2);
    EXPECT_EQ(info.deployed_robot_purple_rifle, 1);
    EXPECT_EQ(info.deployed_robot_sky_fist, 1);
    EXPECT_EQ(info.deployed_tank_purple + info.deployed_tank_sky, 0);
    // 400 - 60 - 85 - 25 - 60 = 170 violet left: a tank no longer fits, and stays unplaceable.
    ASSERT_TRUE(b.Select("TankPurpleButton"));
    EXPECT_FALSE(cm.DeployButton->interactable);
    EXPECT_EQ(b.Text("UnitsPanel/StatPanel/VioletCrystalCost")->text,
              "<color=#FF6767>" + std::to_string(b.stat("tank_purple").price_violet) + "</color>");
    // Opening and closing an information panel slides the menu and frees the buttons again,
    // but not the deploy button of a type the balance does not cover.
    b.Tap(Battle::PlacedAt(*b.Enemy(0)));
    // Longer than the slide of half a second, so the panel has come to rest and its close button
    // can be pressed.
    b.h.StepSeconds(0.6f);
    ASSERT_TRUE(b.Click("UnitInfoPanel/CloseButton"));
    b.h.StepSeconds(0.6f);
    EXPECT_FALSE(cm.DeployButton->interactable);
    EXPECT_TRUE(cm.AdvanceButton->interactable);
    EXPECT_TRUE(cm.RetreatButton->interactable);
    EXPECT_TRUE(cm.CloseUnitInfoPanelButton->interactable);
    // Deploy() is true here although nothing is placed. Its result therefore says nothing about a
    // new unit, which is why the allies are counted next and must still be four.
    ASSERT_TRUE(b.Deploy());
    EXPECT_EQ(info.allies.size(), 4u);
    // The saved balances never moved.
    EXPECT_EQ(b.gm().saveData->violetCrystal, 400);
    // Deployment is booked in combatInfo only. The save keeps its balances while the battle is
    // being prepared.
    EXPECT_EQ(b.gm().saveData->skyCrystal, 300);
}

TEST(Deployment, CountersIgnoreEnemiesAndANeutralTemplateIsNotRegistered) {
    Battle b;
    ASSERT_TRUE(b.Start("Stage_1"));
    auto& info = b.cm().combatInfo;
    // Enemy ids are passed with both values of the flag, so neither value may lead to one of the
    // player's five counters.
    b.cm().ManageDeployedUnit("rhino_small", true);
    b.cm().ManageDeployedUnit("turtle_king", false);
    EXPECT_EQ(info.deployed_robot_purple_club + info.deployed_robot_sky_fist + info.deployed_robot_purple_rifle +
                  info.deployed_tank_purple + info.deployed_tank_sky,
              0);
    // Taken before the neutral summon, which must add neither an enemy nor a health bar.
    size_t enemies = info.enemies.size(), bars = b.bars().bars.size();
    Unit* u = b.cm().SummonCharacter("rhino_small", {0, 0, 0}, ResourceLoader::Load<Template>("Prefabs/neutral_prefab"));
    ASSERT_TRUE(u);
    EXPECT_EQ(info.enemies.size(), enemies);
    EXPECT_TRUE(info.allies.empty());
    EXPECT_EQ(b.bars().bars.size(), bars);

    // Such a template needs no row in the character table; a side's template does.
    const Template* neutral = ResourceLoader::Load<Template>("Prefabs/neutral_prefab");
    Unit* stray = b.cm().SummonCharacter("stray", {2, 1, 0}, neutral);
    ASSERT_TRUE(stray);
    EXPECT_EQ(stray->transform().position(), (Vec3{2, 1, 0}));
    // The neutral summon must not have complained about the id. The single report expected further
    // down then belongs to the two side templates.
    EXPECT_EQ(b.h.CountReports("stray"), 0) << battle::Describe(b.h.crashReports());
    // Counted after the neutral unit was made, so that only leftovers of the two refused summons
    // could change the number.
    size_t objects = b.h.engine().world().objects().size();
    for (const char* side : {"Prefabs/robot_purple_club_prefab", "Prefabs/rhino_small_prefab"})
        EXPECT_EQ(b.cm().SummonCharacter("stray", {0, 0, 0}, ResourceLoader::Load<Template>(side)), nullptr) << side;
    // Two refused summons with the same id give one report: repeats are suppressed for each id,
    // not for each template.
    EXPECT_EQ(b.h.CountReports("[Custom Exception] the character table has no unit 'stray'"), 1);
    b.h.Step();
    EXPECT_EQ(b.h.engine().world().objects().size(), objects);
    EXPECT_EQ(info.allies.size() + info.enemies.size(), enemies);
    EXPECT_EQ(b.bars().bars.size(), bars);
}

// ---------------------------------------------------------------- missing content

TEST(BattleFaults, UnknownIdsAndMissingTemplatesAreReportedOnceAndSkipped) {
    Battle b;
    ASSERT_TRUE(b.Start("Stage_1", Battle::Rich));
    CombatManager& cm = b.cm();
    size_t objects = b.h.engine().world().objects().size();
    EXPECT_EQ(cm.SummonCharacter("nobody", {0, 0, 0}, nullptr), nullptr);
    // The same unknown id a second time and at another place. Both calls return null, but only one
    // report may follow.
    EXPECT_EQ(cm.SummonCharacter("nobody", {1, 0, 0}, nullptr), nullptr);
    EXPECT_EQ(b.h.CountReports("[Custom Exception] the character table has no unit 'nobody'"), 1);
    // A copied row gets this id past the table check, so the summon fails one step later, on the
    // template, and with a different message.
    b.gm().characters["ghost"] = b.stat("robot_purple_club");
    EXPECT_EQ(cm.SummonCharacter("ghost", {0, 0, 0}, nullptr), nullptr);
    EXPECT_EQ(b.h.CountReports("[Custom Exception] the unit template 'Prefabs/ghost_prefab' cannot be loaded"), 1);
    b.h.Step();
    EXPECT_EQ(b.h.engine().world().objects().size(), objects);
    // A type the grid has no template for places nothing.
    b.grid().selected_unit_id = "ghost";
    b.UISounds();
    // Called directly, without a press of the button. The refused placement must leave no ally,
    // play no sound and report the type once.
    b.grid().SpawnUnit();
    EXPECT_TRUE(cm.combatInfo.allies.empty());
    EXPECT_EQ(b.UISounds(), 0);
    EXPECT_EQ(b.h.CountReports("no template for the unit type 'ghost'"), 1);
    // A type missing from the table cannot be shown or bought.
    cm.StatPanelUpdate("nobody");
    EXPECT_FALSE(cm.DeployButton->interactable);
}

TEST(BattleFaults, AStageStartedWithoutTheGameRunsEmptyAndReportsOnce) {
    // The stage is booted directly instead of through the battle helper, so neither the game
    // manager nor the sound manager exists.
    vf::testing::Harness h(battle::Options());
    ASSERT_TRUE(h.Boot("Stage_1")) << h.bootError();
    h.Step(3);
    auto* cm = h.Get<CombatManager>("CombatManager");
    ASSERT_TRUE(cm);
    EXPECT_TRUE(cm->combatInfo.enemies.empty());
    ASSERT_TRUE(h.Click("Canvas/UnitsPanel/RobotSkyFistButton"));
    // The buttons are forced on so that the clicks reach their handlers. The handlers themselves
    // have to cope with the missing managers.
    cm->DeployButton->interactable = true;
    ASSERT_TRUE(h.Click("Canvas/UnitsPanel/DeployButton"));
    cm->AdvanceButton->interactable = true;
    ASSERT_TRUE(h.Click("Canvas/MenuPanel/AdvanceButton"));
    h.Step(10);
    EXPECT_TRUE(cm->combatInfo.allies.empty());
    EXPECT_FALSE(cm->combatInfo.combat_start);
    // After several frames and three clicks there is still one report for each missing manager, so
    // a fault that persists cannot flood the reports.
    EXPECT_EQ(h.CountReports("[Custom Exception] the battle has no game manager"), 1) << battle::Describe(h.crashReports());
    EXPECT_EQ(h.CountReports("[Custom Exception] the battle has no sound manager"), 1) << battle::Describe(h.crashReports());
    // rfind with position 0 can only match at the start, so this reads as "begins with". Any
    // report without the game's own prefix fails the test.
    for (const auto& r : h.crashReports()) EXPECT_EQ(r.message.rfind("[Custom Exception]", 0), 0u) << r.message;
}

// ---------------------------------------------------------------- panels

class PanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(b.Start("Stage_1", Battle::Rich));
        // One ally is needed by the tests below: Advance does nothing without one, and Ally(0)
        // must exist.
        ASSERT_TRUE(b.Deploy());
        b.h.Step();
    }
    CombatManager& cm() { return b.cm(); }
    // Returned by value, so a position stored before a slide stays as it was and can be compared
    // afterwards.
    Vec2 InfoPos() { return cm().UnitInfoPanel->transform().anchoredPosition; }
    Vec2 MenuPos() { return cm().MenuPanel->transform().anchoredPosition; }
    void TapEnemy(size_t i) { b.Tap(Battle::PlacedAt(*b.Enemy(i))); }
    Battle b;
};

TEST_F(PanelTest, DuringDeploymentTheEnemyPanelAndTheMenuChangePlaces) {
    Vec2 closed = InfoPos(), menu = MenuPos();
    b.UISounds();
    // Press and release are sent separately, with one frame between them, so that the slide can be
    // measured after exactly one frame.
    b.h.PointerDown(b.Screen(Battle::PlacedAt(*b.Enemy(3))));
    b.h.Step();
    EXPECT_EQ(b.UISounds(), 1);
    EXPECT_TRUE(cm().is_moving);
    for (const auto& button : cm().buttons) EXPECT_FALSE(button->interactable);
    // The eased slide: after the first frame k = 1 - (1 - dt/0.5)^3.
    float t = b.h.frameDelta(), u = 1 - t / 0.5f, k = 1 - u * u * u;
    // The slide runs from closed.y to -closed.y, a way of -2 * closed.y. With a frame of 0.05 s, u
    // is 0.9 and k is 0.271, so a panel closed at 100 would stand at 45.8.
    EXPECT_NEAR(InfoPos().y, closed.y + (-closed.y - closed.y) * k, 1e-3);
    b.h.PointerUp(b.Screen(Battle::PlacedAt(*b.Enemy(3))));
    b.h.StepSeconds(0.55f);
    // Compared exactly, without a tolerance: the slide has to finish on its target itself, not on
    // the last eased value near it.
    EXPECT_EQ(InfoPos(), (Vec2{closed.x, -closed.y}));
    EXPECT_EQ(MenuPos(), (Vec2{menu.x, -menu.y}));
    EXPECT_FALSE(cm().is_moving);
    EXPECT_EQ(cm().selectedUnit.get(), b.Enemy(3));
    for (const auto& button : cm().buttons) EXPECT_TRUE(button->interactable);

    // Its content: picture, place and size by type, the stats.
    Unit* e = b.Enemy(3);
    EXPECT_EQ(cm().UnitImage->sprite, ResourceLoader::Load<Sprite>("Sprites/UnitImages/rhino_small"));
    EXPECT_EQ(cm().rt_UnitImage->anchoredPosition, (Vec2{-300, 0}));
    EXPECT_EQ(cm().rt_UnitImage->sizeDelta, (Vec2{100, 100}));
    EXPECT_EQ(b.Text("UnitInfoPanel/HPText_number")->text,
              std::to_string(int(e->unitStat.hp)) + " / " + std::to_string(int(e->unitStat.max_hp)));
    EXPECT_FLOAT_EQ(b.Text("UnitInfoPanel/HPText_number")->fontSize, 40);
    EXPECT_EQ(b.Text("UnitInfoPanel/AttackText_number")->text, std::to_string(int(e->unitStat.att)));
    EXPECT_EQ(b.Text("UnitInfoPanel/RangeText_number")->text, CombatManager::FormatFloat(e->unitStat.range));
    EXPECT_EQ(b.Text("UnitInfoPanel/CooldownText_number")->text, CombatManager::FormatFloat(e->unitStat.att_spd));

    // Another enemy while open: new content at once, no sound, no slide.
    b.Enemy(5)->unitStat.max_hp = 999;
    TapEnemy(5);
    // The count was emptied by the check after the first press, so 0 means that changing the unit
    // in an open panel is silent.
    EXPECT_EQ(b.UISounds(), 0);
    EXPECT_FALSE(cm().is_moving);
    EXPECT_EQ(cm().selectedUnit.get(), b.Enemy(5));
    // The larger maximum makes the health text longer, and the size falls from the 40 seen above
    // to 32.
    EXPECT_FLOAT_EQ(b.Text("UnitInfoPanel/HPText_number")->fontSize, 32);

    // Closing brings the menu back.
    ASSERT_TRUE(b.Click("UnitInfoPanel/CloseButton"));
    b.h.StepSeconds(0.55f);
    EXPECT_EQ(InfoPos(), closed);
    EXPECT_EQ(MenuPos(), menu);
    EXPECT_EQ(cm().selectedUnit.get(), nullptr);
    EXPECT_TRUE(cm().AdvanceButton->interactable);
}

TEST_F(PanelTest, TapsOnADeadOrSlidingPanelAreDropped) {
    Unit* dead = b.Enemy(0);
    // Far more damage than any health in play, so the unit dies at once.
    dead->GetDamage(1e6f, b.Ally(0));
    b.h.StepSeconds(0.6f);  // faded, collider gone: the tap cannot even reach it
    b.UISounds();
    // The coroutine is started by hand, since a tap no longer finds the dead unit. This reaches
    // the panel's own check for the dead.
    dead->StartCoroutine(cm().UnitInfoPanelControl(true, dead));
    EXPECT_FALSE(cm().is_moving);
    EXPECT_EQ(cm().selectedUnit.get(), nullptr);
    EXPECT_EQ(b.UISounds(), 0);
    Vec2 closed = InfoPos();
    b.h.Step(2);
    EXPECT_EQ(InfoPos(), closed);

    b.h.PointerDown(b.Screen(Battle::PlacedAt(*b.Enemy(1))));
    // Only one frame passes, so the first slide is still running when the second enemy is tapped.
    // The first selection must survive.
    b.h.Step();
    b.h.PointerUp(b.Screen(Battle::PlacedAt(*b.Enemy(1))));
    TapEnemy(2);  // while the first slide runs
    EXPECT_EQ(cm().selectedUnit.get(), b.Enemy(1));
}

TEST_F(PanelTest, OwnUnitPanelOpensOnlyOnceTheBattleHasStarted) {
    Unit* ally = b.Ally(0);
    Vec2 closed = cm().UnitInfoPanel_ally->transform().anchoredPosition;
    // Opening and closing are both tried before the battle has started. Neither may move the panel
    // or leave a selected ally behind.
    cm().StartCoroutine(cm().UnitInfoPanelControl_Allies(true, ally));
    cm().StartCoroutine(cm().UnitInfoPanelControl_Allies(false, nullptr));
    b.h.StepSeconds(0.6f);
    EXPECT_EQ(cm().UnitInfoPanel_ally->transform().anchoredPosition, closed);
    EXPECT_EQ(cm().selected_ally.get(), nullptr);

    ASSERT_TRUE(b.Click("MenuPanel/AdvanceButton"));
    ASSERT_TRUE(cm().combatInfo.combat_start);
    b.h.StepSeconds(0.6f);
    // Read after Advance has finished its slides, so the later comparison shows only what the
    // enemy panel does to the menu.
    Vec2 menu = MenuPos();
    b.Tap(ally->AttackPointPosition().xy());
    b.h.StepSeconds(0.6f);
    EXPECT_EQ(cm().selected_ally.get(), ally);
    EXPECT_EQ(cm().UnitInfoPanel_ally->transform().anchoredPosition, (Vec2{closed.x, -closed.y}));
    EXPECT_EQ(cm().rt_UnitImage_ally->anchoredPosition, (Vec2{290, 0}));
    EXPECT_EQ(cm().UnitImage_ally->sprite, ResourceLoader::Load<Sprite>("Sprites/UnitImages/robot_purple_club"));
    // Enemy panel during the battle: the menu stays where it is.
    TapEnemy(0);
    b.h.StepSeconds(0.6f);
    EXPECT_EQ(cm().selectedUnit.get(), b.Enemy(0));
    EXPECT_EQ(MenuPos(), menu);
    // Both panels follow their units' hits.
    ally->unitStat.hp = 12.9f;
    // Health is cut, not rounded: 12.9 shows as 12.
    cm().UpdateUnitHP(ally);
    EXPECT_EQ(b.Text("UnitInfoPanel_Ally/HPText_number")->text, "12 / " + std::to_string(int(ally->unitStat.max_hp)));
    b.Enemy(0)->unitStat.hp = -3.7f;
    cm().UpdateUnitHP(b.Enemy(0));
    // Health below zero shows as 0: -3.7 must not appear as -3.
    EXPECT_EQ(b.Text("UnitInfoPanel/HPText_number")->text, "0 / " + std::to_string(int(b.Enemy(0)->unitStat.max_hp)));
    // A unit no panel shows changes nothing.
    std::string before = b.Text("UnitInfoPanel/HPText_number")->text;
    cm().UpdateUnitHP(b.Enemy(1));
    EXPECT_EQ(b.Text("UnitInfoPanel/HPText_number")->text, before);
}

TEST_F(PanelTest, TheAdvanceButtonStartsTheBattleOnceAndItsButtonsStayOff) {
    Vec2 units = cm().UnitsPanel->transform().anchoredPosition;
    ASSERT_TRUE(b.Click("MenuPanel/AdvanceButton"));
    auto& info = cm().combatInfo;
    EXPECT_TRUE(info.combat_start);
    for (const auto& button : cm().buttons) EXPECT_FALSE(button->interactable);
    for (const auto& cell : b.grid().grid) EXPECT_FALSE(cell->object().activeSelf());
    for (const auto* list : {&info.allies, &info.enemies})
        for (const auto& u : *list) EXPECT_FALSE(u->col->isTrigger);
    b.h.StepSeconds(0.6f);
    // The units panel leaves sideways: x changes its sign and y stays, whereas the menu and the
    // information panels move in y.
    EXPECT_EQ(cm().UnitsPanel->transform().anchoredPosition, (Vec2{-units.x, units.y}));
    // The end of the menu slide gives back only the information panel's close button.
    EXPECT_FALSE(cm().DeployButton->interactable);
    EXPECT_FALSE(cm().AdvanceButton->interactable);
    EXPECT_FALSE(cm().RetreatButton->interactable);
    EXPECT_TRUE(cm().CloseUnitInfoPanelButton->interactable);
    // Nothing of the deployment works any more, even called directly.
    Vec2 menu = MenuPos();
    // Direct calls go past the disabled buttons, so these checks rest on the methods' own guards:
    // no second start, no new ally, no question about a retreat.
    cm().CombatStart();
    b.grid().SpawnUnit();
    cm().OpenConfirmPanel("retreat");
    b.h.StepSeconds(0.6f);
    EXPECT_EQ(MenuPos(), menu);
    EXPECT_EQ(info.allies.size(), 1u);
    EXPECT_FALSE(cm().ConfirmPanel->activeSelf());
}

TEST_F(PanelTest, AUnitButtonPressedAfterAdvanceLeavesTheDeployButtonOff) {
    ASSERT_TRUE(b.Click("MenuPanel/AdvanceButton"));
    // The units panel is still on its way out: its buttons can be pressed for a few frames.
    b.h.Step();
    ASSERT_TRUE(b.Select("RobotPurpleRifleButton"));
    // The selection itself still changes after Advance. Only the deploy button must stay off, even
    // though the balance covers the type.
    EXPECT_EQ(b.grid().selected_unit_id, "robot_purple_rifle");
    EXPECT_FALSE(cm().DeployButton->interactable);
    b.h.StepSeconds(0.6f);
    cm().SelectUnit("robot_purple_club", b.h.Get<Image>("Canvas/UnitsPanel/RobotPurpleClubButton"));
    EXPECT_FALSE(cm().DeployButton->interactable);
    EXPECT_EQ(cm().combatInfo.allies.size(), 1u);
}

TEST(BattlePanels, WithoutAlliesTheBattleCannotStart) {
    Battle b;
    ASSERT_TRUE(b.Start("Stage_1"));
    b.cm().CombatStart();
    EXPECT_FALSE(b.cm().combatInfo.combat_start);
}

// ---------------------------------------------------------------- retreat

TEST(Retreat, AskingFirstThenLeavingChargesNothing) {
    Battle b;
    // The game starts on the main screen here, so that a changed balance can be written to
    // save.json before the stage is loaded.
    ASSERT_TRUE(b.h.Boot("Main"));
    b.h.Step();
    b.gm().saveData->violetCrystal = 1234;
    b.gm().SaveProgress();
    // Copied as text, so that the comparison at the end catches any change in the file, not just
    // one in the balances.
    const std::string saved = *b.h.ReadFile("save.json");
    b.h.LoadScene("Stage_1");
    b.h.Step();
    ASSERT_TRUE(b.Deploy());
    ASSERT_TRUE(b.Deploy());
    CombatManager& cm = b.cm();

    ASSERT_TRUE(b.Click("MenuPanel/RetreatButton"));
    EXPECT_TRUE(cm.CoverPanel->activeSelf());
    EXPECT_TRUE(cm.ConfirmPanel->activeSelf());
    EXPECT_EQ(cm.ConfirmTitle->text, "");
    EXPECT_EQ(cm.ConfirmContent->text, b.gm().GetLocalizedText("RetreatContent"));
    ASSERT_TRUE(b.Click("ConfirmPanel/NoButton"));
    EXPECT_FALSE(cm.CoverPanel->activeSelf());
    EXPECT_FALSE(cm.ConfirmPanel->activeSelf());
    EXPECT_EQ(b.h.activeScene(), "Stage_1");
    // A second opening rebinds the answers: one listener each.
    ASSERT_TRUE(b.Click("MenuPanel/RetreatButton"));
    // If the listeners were added and not replaced, the second opening would leave two on each
    // button and one press would answer twice.
    EXPECT_EQ(cm.ConfirmYesButton->onClick.listenerCount(), 1u);
    EXPECT_EQ(cm.ConfirmNoButton->onClick.listenerCount(), 1u);
    ASSERT_TRUE(b.Click("ConfirmPanel/YesButton"));
    b.h.Step();
    EXPECT_EQ(b.h.activeScene(), "Main");
    EXPECT_EQ(*b.h.ReadFile("save.json"), saved);
    EXPECT_EQ(b.gm().saveData->violetCrystal, 1234);
    EXPECT_TRUE(b.h.crashReports().empty()) << battle::Describe(b.h.crashReports());
}

// ---------------------------------------------------------------- target search

class TargetSearch : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(b.Start("Stage_1", Battle::Rich));
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(b.Deploy());
        b.h.Step();
        me = b.Ally(0);
        // The searches compare squared distances, so this range of 2 acts as a limit of 4 in the
        // numbers below.
        me->unitStat.range = 2;
        // Aim points on the units' own positions, so that the distances below are exact.
        for (const auto* list : {&b.cm().combatInfo.allies, &b.cm().combatInfo.enemies})
            for (const auto& u : *list) u->AttackPoint->localPosition = {0, 0, 0};
        // Every enemy is moved far away, to (50, 50) and on along x, so that only those a test
        // places itself can be the nearest.
        for (size_t i = 0; i < b.cm().combatInfo.enemies.size(); ++i) Place(b.Enemy(i), {50.0f + float(i), 50});
    }
    static void Place(Unit* u, Vec2 p) { u->transform().SetPosition({p.x, p.y, 0}); }
    void Aim(Vec2 p) { Place(me, p); }
    std::vector<Ref<Unit>>& enemies() { return b.cm().combatInfo.enemies; }
    Battle b;
    Unit* me = nullptr;
};

TEST_F(TargetSearch, TheClosestWinsAndTheFirstSummonedWinsATie) {
    Aim({0, 0});
    Place(b.Enemy(4), {3, 4});
    Place(b.Enemy(2), {0, -5});
    Place(b.Enemy(7), {4, 0});
    // The squared distances are 25 for enemies 4 and 2 and 16 for enemy 7. No root is taken for
    // closest_distance, but ToTarget is a unit vector: (4, 0) becomes (1, 0).
    b.cm().FindClosestTarget(me, enemies());
    EXPECT_EQ(me->target_obj.get(), b.Enemy(7));
    EXPECT_FLOAT_EQ(me->closest_distance, 16);
    EXPECT_FLOAT_EQ(me->ToTarget.x, 1);
    Place(b.Enemy(7), {0, 5});
    // All three enemies now stand at 25. The old target is cleared, so the choice rests on list
    // order alone, and index 2 comes before 4 and 7.
    me->target_obj = nullptr;
    b.cm().FindClosestTarget(me, enemies());
    EXPECT_EQ(me->target_obj.get(), b.Enemy(2)) << "at equal distance the one summoned first";
}

TEST_F(TargetSearch, ALivingTargetInRangeIsKeptEvenWhenAnotherComesCloser) {
    Aim({0, 0});
    Place(b.Enemy(3), {2, 0});  // exactly at range
    b.cm().FindClosestTarget(me, enemies());
    ASSERT_EQ(me->target_obj.get(), b.Enemy(3));
    Place(b.Enemy(0), {0.5f, 0});
    b.cm().FindClosestTarget(me, enemies());
    EXPECT_EQ(me->target_obj.get(), b.Enemy(3));
    // Keeping the target still refreshes its distance: 2 squared is 4, exactly the limit, so the
    // range includes its edge.
    EXPECT_FLOAT_EQ(me->closest_distance, 4);
    // Out of range it searches again; dead it is dropped.
    Place(b.Enemy(3), {2.5f, 0});
    b.cm().FindClosestTarget(me, enemies());
    EXPECT_EQ(me->target_obj.get(), b.Enemy(0));
    b.Enemy(0)->unitStat.is_dead = true;
    b.cm().FindClosestTarget(me, enemies());
    // Enemy 3 at 2.5 is beyond the range of 2 and is chosen all the same. Range decides whether a
    // target is kept, not whether it can be found.
    EXPECT_EQ(me->target_obj.get(), b.Enemy(3));
    EXPECT_FLOAT_EQ(me->closest_distance, 6.25f);
}

TEST_F(TargetSearch, TheFarthestSearchAndTheEmptyAndDeadCases) {
    Unit* sniper = b.Enemy(0);
    Place(sniper, {0, 0});
    auto& allies = b.cm().combatInfo.allies;
    Place(b.Ally(0), {0, 0});
    Place(b.Ally(1), {-1, 0});
    Place(b.Ally(2), {-3, 0});
    // The squared distances are 0, 1 and 9, so the last ally wins. The searcher is an enemy here
    // and the list holds the player's units.
    b.cm().FindFarthestTarget(sniper, allies);
    EXPECT_EQ(sniper->target_obj.get(), b.Ally(2));
    EXPECT_FLOAT_EQ(sniper->closest_distance, 9);
    // A single candidate on its own aim point: nothing.
    std::vector<Ref<Unit>> one{b.Ally(0)};
    sniper->target_obj = nullptr;
    // A distance of 0 does not count as farther than the starting value of 0, so no target is
    // taken, and the direction stays zero because a zero-length vector has none.
    b.cm().FindFarthestTarget(sniper, one);
    EXPECT_EQ(sniper->target_obj.get(), nullptr);
    EXPECT_FLOAT_EQ(sniper->closest_distance, 0);
    EXPECT_EQ(sniper->ToTarget, (Vec2{}));
    // All candidates dead: none, and the closest search's start value.
    for (const auto& e : enemies()) e->unitStat.is_dead = true;
    b.cm().FindClosestTarget(me, enemies());
    EXPECT_EQ(me->target_obj.get(), nullptr);
    EXPECT_EQ(me->closest_distance, std::numeric_limits<float>::max());
    // A dead searcher writes nothing.
    me->target_obj = b.Enemy(0);
    // A marker that no search here would produce. With every enemy dead, a living searcher would
    // end with no target and the largest float, so the old target and the 7 prove that the search
    // stopped before writing.
    me->closest_distance = 7;
    me->unitStat.is_dead = true;
    b.cm().FindClosestTarget(me, enemies());
    EXPECT_EQ(me->target_obj.get(), b.Enemy(0));
    EXPECT_FLOAT_EQ(me->closest_distance, 7);
}

}  // namespace
