// The side panels of the main screen through the headless harness: upgrades with their prices
// and payments, the dialogs, the story, the settings with the sound switch and the language
// swap, and the records list.
#include <gtest/gtest.h>

#include <climits>

#include "game/MenuFixture.h"
#include "platform/EntryPoints.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/VerticalLayout.h"

namespace {

using namespace menu_test;

// Each name is spliced into object names, so "HP" yields "HPText_number", "VioletPriceHP" and
// "UpgradeHPButton". The spelling and capitals must therefore match the scene, not the save fields
// such as upgrade_att.
const char* const kStats[] = {"HP", "Attack", "Defense", "Range", "Cooldown"};
// Builds the path only and looks nothing up. A wrong child name surfaces in the caller: TextOf()
// then returns "<no text at ...>" with the full path, while Interactable() simply returns false.
std::string Up(const std::string& child) { return "Canvas/UpgradesPanel/" + child; }

// SetUp() has already built a harness but not booted the scene, so a test first writes its save
// and preferences and then calls Start(). A test that needs other options or runs several cases
// calls Make() again, and must write its files after that call.
class MenuPanels : public MainScreen {};

// ---------------------------------------------------------------- upgrades

TEST_F(MenuPanels, AFreshSaveShowsLevelZeroAndPaysAnUpgradeInBothCurrencies) {
    // Campaign() sets only the difficulty, so the balances and levels checked below are the
    // defaults of SaveData: 300 violet, 200 sky and every upgrade at level 0.
    WriteSave(Campaign());
    Start();
    Tap("Canvas/CurrentStatePanel/Upgrades");
    // An open side panel rests at a positive x and a closed one at the mirrored negative x, so the
    // sign alone tells the two apart.
    EXPECT_GT(PanelPosition("Canvas/UpgradesPanel").x, 0);
    for (const char* stat : kStats) {
        SCOPED_TRACE(stat);
        EXPECT_EQ(TextOf(Up(std::string(stat) + "Text_number")), "0");
        EXPECT_EQ(TextOf(Up(std::string("VioletPrice") + stat)), "50");
        EXPECT_EQ(TextOf(Up(std::string("SkyPrice") + stat)), "50");
        EXPECT_TRUE(Interactable(Up(std::string("Upgrade") + stat + "Button")));
        EXPECT_EQ(LabelOf(Up(std::string("Upgrade") + stat + "Button")), "Upgrade");
    }
    EXPECT_EQ(TextOf(Up("HPText")), "HP");
    EXPECT_EQ(TextOf(Up("UpgradesTitle")), "Upgrades");

    // Click() instead of Tap(): the dialog appears without a slide, so there is no time to wait
    // out before its state is read.
    ASSERT_TRUE(h->Click(Up("UpgradeHPButton")));
    EXPECT_TRUE(Active("Canvas/CoverPanel"));
    EXPECT_TRUE(Active("Canvas/ConfirmPanel"));
    EXPECT_EQ(TextOf("Canvas/ConfirmPanel/ConfirmTitle"), "");
    EXPECT_EQ(TextOf("Canvas/ConfirmPanel/ConfirmContent"), "Upgrade the HP of all your units?");
    EXPECT_FALSE(h->Click(Up("UpgradeAttackButton"))) << "the cover takes the press";
    ASSERT_TRUE(h->Click("Canvas/ConfirmPanel/YesButton"));
    EXPECT_FALSE(Active("Canvas/ConfirmPanel"));
    EXPECT_FALSE(Active("Canvas/CoverPanel"));
    EXPECT_EQ(save().upgrade_hp, 1);
    EXPECT_EQ(save().upgrade_att, 0);
    // Level 0 costs 50 of each kind: 300 - 50 leaves 250 violet and 200 - 50 leaves 150 sky. The
    // same 50 is added to each spent counter, which the records list shows later.
    EXPECT_EQ(save().violetCrystal, 250);
    EXPECT_EQ(save().skyCrystal, 150);
    EXPECT_EQ(save().spent_violetCrystal, 50);
    EXPECT_EQ(save().spent_skyCrystal, 50);
    // Reads the file back to prove that the purchase was saved, not just held in memory. A missing
    // or unparsable file falls back to the defaults, level 0 and 200 sky, so both comparisons
    // would fail.
    EXPECT_EQ(SaveFile().value_or(SaveData{}).upgrade_hp, 1);
    EXPECT_EQ(SaveFile().value_or(SaveData{}).skyCrystal, 150);
    EXPECT_EQ(h->CountEvents("Upgrade"), 1);
    EXPECT_EQ(TextOf(Up("HPText_number")), "1");
    // The price follows the new level at 50 per step, (level + 1) * 50, so level 1 asks for 100.
    EXPECT_EQ(TextOf(Up("VioletPriceHP")), "100");
    EXPECT_EQ(TextOf("Canvas/CurrentStatePanel/VioletCrystalText"), "250");
    EXPECT_EQ(TextOf("Canvas/CurrentStatePanel/SkyCrystalText"), "150");

    // No closes the dialog and changes nothing, without a sound.
    ASSERT_TRUE(h->Click(Up("UpgradeHPButton")));
    // Sound objects from earlier clicks may run out between the two counts, so the number may
    // fall. Only a rise would mean that the No button played something, hence the LE below.
    const int sounds = UISounds();
    ASSERT_TRUE(h->Click("Canvas/ConfirmPanel/NoButton"));
    EXPECT_LE(UISounds(), sounds);
    EXPECT_FALSE(Active("Canvas/ConfirmPanel"));
    EXPECT_FALSE(Active("Canvas/CoverPanel"));
    EXPECT_EQ(save().upgrade_hp, 1);
    EXPECT_EQ(h->CountEvents("Upgrade"), 1);
    EXPECT_TRUE(h->crashReports().empty()) << Describe(h->crashReports());
}

TEST_F(MenuPanels, PricesBalancesAndLevelsFromTheSave) {
    // Prices are (level + 1) * 50, so level 1 asks 100 and level 4 asks 250; from level 5 on there
    // is nothing left to buy and a dash is shown. Levels below zero are priced like level 0. The
    // colour tag marks just the price that its own balance misses: with 120 violet and 40 sky at
    // level 1, only the sky price is tagged.
    const struct {
        const char* what;
        int32_t violet, sky, level;
        const char* levelText;
        const char* violetPrice;
        const char* skyPrice;
        bool buttonAfterSlide;
    } cases[] = {
        {"sky short", 120, 40, 1, "1", "100", "<color=#FF6767>100</color>", true},
        {"exactly enough", 100, 100, 1, "1", "100", "100", true},
        {"neither", 10, 10, 4, "4", "<color=#FF6767>250</color>", "<color=#FF6767>250</color>", true},
        {"last level", 5000, 5000, 5, "5", "-", "-", false},
        {"edited above the last", 5000, 5000, 7, "7", "-", "-", false},
        {"edited below zero", 300, 200, -3, "-3", "50", "50", true},
        {"edited far below zero", 300, 200, INT_MIN, "", "50", "50", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row boots its own game, so the save has to be written after this call and before
        // Start().
        Make();
        SaveData s = Campaign();
        s.violetCrystal = c.violet;
        s.skyCrystal = c.sky;
        s.upgrade_hp = c.level;
        WriteSave(s);
        Start();
        Tap("Canvas/CurrentStatePanel/Upgrades");
        // The lowest row checks prices, button and balance only; its empty levelText is never
        // compared.
        if (c.level != INT_MIN) {
            EXPECT_EQ(TextOf(Up("HPText_number")), c.levelText);
        }
        EXPECT_EQ(TextOf(Up("VioletPriceHP")), c.violetPrice);
        EXPECT_EQ(TextOf(Up("SkyPriceHP")), c.skyPrice);
        // After a slide the buttons follow the levels, not the balances.
        EXPECT_EQ(Interactable(Up("UpgradeHPButton")), c.buttonAfterSlide);
        EXPECT_EQ(TextOf("Canvas/CurrentStatePanel/VioletCrystalText"), std::to_string(c.violet));
    }
}

TEST_F(MenuPanels, AnUpgradeThatTheBalancesDoNotCoverChangesNothingButClosesAndReports) {
    SaveData s = Campaign();
    // Attack at level 1 costs 100 of each kind. Violet is one short while sky is plentiful, so the
    // purchase must fail as a whole and may not take the sky crystals alone.
    s.violetCrystal = 99;
    s.skyCrystal = 500;
    s.upgrade_att = 1;
    WriteSave(s);
    Start();
    // Taken after Start(), so that anything the start itself writes is already in the text, and
    // the comparison below sees only what the refused upgrade does.
    const auto before = h->ReadFile("save.json");
    Tap("Canvas/CurrentStatePanel/Upgrades");
    ASSERT_TRUE(h->Click(Up("UpgradeAttackButton")));
    ASSERT_TRUE(h->Click("Canvas/ConfirmPanel/YesButton"));
    EXPECT_EQ(save().upgrade_att, 1);
    EXPECT_EQ(save().violetCrystal, 99);
    EXPECT_EQ(h->ReadFile("save.json"), before);
    EXPECT_FALSE(Active("Canvas/ConfirmPanel"));
    // The event counts attempts, not successes: it is sent even though nothing was bought. A stat
    // at its last level is the exception, tested further down.
    EXPECT_EQ(h->CountEvents("Upgrade"), 1);
}

TEST_F(MenuPanels, AHandEditedLevelOrCounterNeverPaysThePlayerAndSumsStopAtTheLimit) {
    SaveData s = Campaign();
    // Raising the stored -3 by one would give -2, and pricing it by the formula would give (-3 +
    // 1) * 50 = -100, a payment to the player. The level is taken as 0 instead, so the price is 50
    // and the result is level 1.
    s.upgrade_def = -3;
    // One counter has room for 10 more and the other for none, so adding 50 would overflow both.
    // They must stop at INT_MAX, while the balances are still charged in full.
    s.spent_violetCrystal = INT_MAX - 10;
    s.spent_skyCrystal = INT_MAX;
    WriteSave(s);
    Start();
    Tap("Canvas/CurrentStatePanel/Upgrades");
    ASSERT_TRUE(h->Click(Up("UpgradeDefenseButton")));
    ASSERT_TRUE(h->Click("Canvas/ConfirmPanel/YesButton"));
    EXPECT_EQ(save().upgrade_def, 1) << "priced and raised from level 0";
    EXPECT_EQ(save().violetCrystal, 250);
    EXPECT_EQ(save().skyCrystal, 150);
    EXPECT_EQ(save().spent_violetCrystal, INT_MAX);
    EXPECT_EQ(save().spent_skyCrystal, INT_MAX);

    // The developer button saturates the balances too.
    h->Find("Canvas/DevButton")->SetActive(true);
    // The button adds 1000 to each balance. Violet would pass the limit by 500 and stays at
    // INT_MAX, while sky goes from the 150 left after the upgrade to 1150. This value is set in
    // memory only, so finding INT_MAX in the file below shows that the click saves.
    gm().saveData->violetCrystal = INT_MAX - 500;
    ASSERT_TRUE(h->Click("Canvas/DevButton"));
    EXPECT_EQ(save().violetCrystal, INT_MAX);
    EXPECT_EQ(save().skyCrystal, 1150);
    EXPECT_EQ(SaveFile().value_or(SaveData{}).violetCrystal, INT_MAX);
    EXPECT_EQ(TextOf("Canvas/CurrentStatePanel/VioletCrystalText"), std::to_string(INT_MAX));
}

TEST_F(MenuPanels, AStatAtItsLastLevelKeepsTheConfirmationOpenAndSendsNothing) {
    SaveData s = Campaign();
    s.upgrade_range = 5;
    WriteSave(s);
    Start();
    const auto before = h->ReadFile("save.json");
    gm().OpenConfirmPanel("UpgradeRange");  // its button is off, so only code reaches this
    const int sounds = UISounds();
    // The refusal at the last level comes before the payment, the event, the save and the closing
    // of the dialog, so the click sound is the only trace of this press.
    ASSERT_TRUE(h->Click("Canvas/ConfirmPanel/YesButton"));
    EXPECT_EQ(UISounds(), sounds + 1) << "only the click sound";
    EXPECT_TRUE(Active("Canvas/ConfirmPanel"));
    EXPECT_EQ(h->CountEvents("Upgrade"), 0);
    EXPECT_EQ(save().upgrade_range, 5);
    EXPECT_EQ(h->ReadFile("save.json"), before) << "nothing saved";
    // Unknown stats close the dialog and still report the attempt; other crystal kinds pay nothing.
    gm().UpgradeStat("speed");
    EXPECT_FALSE(Active("Canvas/ConfirmPanel"));
    EXPECT_EQ(h->CountEvents("Upgrade"), 1);
    // With the file gone, its return can only come from the call below, which shows that a crystal
    // kind that changes no balance still goes through the save.
    fs::remove(h->dataDir() / "save.json");
    gm().ConsumeCrystal("gold", 10);
    EXPECT_EQ(save().violetCrystal, 300);
    EXPECT_TRUE(h->FileExists("save.json")) << "saved all the same";
}

TEST_F(MenuPanels, ALaterConfirmationReplacesTheEarlierOneAndYesRunsOnlyIt) {
    WriteSave(Campaign());
    Start();
    Tap("Canvas/CurrentStatePanel/Upgrades");
    ASSERT_TRUE(h->Click(Up("UpgradeHPButton")));
    // Opened from code because the cover lies over the other upgrade buttons while a dialog is up.
    // The new request must take the place of the pending one: if both were kept, Yes would raise
    // HP as well and send two events.
    gm().OpenConfirmPanel("UpgradeAttack");
    EXPECT_EQ(TextOf("Canvas/ConfirmPanel/ConfirmContent"), "Upgrade the attack of all your units?");
    ASSERT_TRUE(h->Click("Canvas/ConfirmPanel/YesButton"));
    EXPECT_EQ(save().upgrade_hp, 0);
    EXPECT_EQ(save().upgrade_att, 1);
    EXPECT_EQ(h->CountEvents("Upgrade"), 1);
    // The title of an earlier confirmation does not stay.
    gm().OpenConfirmPanel("clear_progress");
    EXPECT_EQ(TextOf("Canvas/ConfirmPanel/ConfirmTitle"), "Clear Progress");
    gm().OpenConfirmPanel("UpgradeCooldown");
    EXPECT_EQ(TextOf("Canvas/ConfirmPanel/ConfirmTitle"), "");
}

TEST_F(MenuPanels, AFinishedCampaignKeepsEveryUpgradeButtonOffAfterASlide) {
    SaveData s = Campaign();
    // The levels are 0 and the balances far above the price of 50, so neither can be what turns
    // the buttons off. Only the cleared stages are left as the reason, Stage_21 being the last of
    // the 21.
    s.clearedStages = {"Stage_1", "Stage_16", "Stage_21"};
    s.violetCrystal = s.skyCrystal = 9000;
    WriteSave(s);
    Start();
    // A finished campaign starts with a notification on the screen, which has to be dismissed
    // before the other buttons can be reached.
    Tap("Canvas/NotificationPanel/OkayButton");
    Tap("Canvas/CurrentStatePanel/Upgrades");
    for (const char* stat : kStats) EXPECT_FALSE(Interactable(Up(std::string("Upgrade") + stat + "Button"))) << stat;
    // The close button is exempt, or the player could not leave the panel.
    EXPECT_TRUE(Interactable("Canvas/UpgradesPanel/CloseButton"));
}

TEST_F(MenuPanels, DeveloperCrystalsChargeTheBalancesAndRefreshTheButtons) {
    SaveData s = Campaign();
    // Nothing can be afforded at first, so the price starts out marked. Two presses of 1000 each
    // then give 2000 and clear the mark while the panel stays open, without another slide.
    s.violetCrystal = 0;
    s.skyCrystal = 0;
    WriteSave(s);
    Start();
    Tap("Canvas/CurrentStatePanel/Upgrades");
    EXPECT_EQ(TextOf(Up("VioletPriceHP")), "<color=#FF6767>50</color>");
    h->Find("Canvas/DevButton")->SetActive(true);
    ASSERT_TRUE(h->Click("Canvas/DevButton"));
    ASSERT_TRUE(h->Click("Canvas/DevButton"));
    EXPECT_EQ(save().violetCrystal, 2000);
    EXPECT_EQ(save().skyCrystal, 2000);
    // The spent counters stay at 0: the gift is not booked as a negative purchase.
    EXPECT_EQ(save().spent_violetCrystal, 0);
    EXPECT_EQ(SaveFile().value_or(SaveData{}).skyCrystal, 2000);
    EXPECT_EQ(TextOf(Up("VioletPriceHP")), "50");
    EXPECT_EQ(TextOf("Canvas/CurrentStatePanel/SkyCrystalText"), "2000");
    // The sound of the tap that opened the panel has run out during its 0.6 seconds, so a count of
    // zero speaks for the two presses alone.
    EXPECT_EQ(UISounds(), 0) << "the developer button plays nothing";
    EXPECT_TRUE(h->analyticsEvents().empty());
}

// ---------------------------------------------------------------- side panels

TEST_F(MenuPanels, OnePanelAtATimeAndButtonsRestWhileOneSlides) {
    HarnessOptions o;
    // The services take their answers from the options given at construction, so the status must
    // be set before Make(). Required is what brings the privacy button up in the settings checked
    // at the end.
    o.services.privacyOptionsStatus = PrivacyOptionsStatus::Required;
    Make(o);
    WriteSave(Campaign());
    Start();
    Tap("Canvas/MenuPanel/Story");
    const float storyOpen = PanelPosition("Canvas/StoryPanel").x;
    EXPECT_GT(storyOpen, 0);
    Tap("Canvas/StoryPanel/CloseButton");
    // Click() leaves the slide unfinished, which Tap() would wait out, so that the panel can be
    // caught on its way.
    ASSERT_TRUE(h->Click("Canvas/MenuPanel/Story"));
    EXPECT_LT(PanelPosition("Canvas/StoryPanel").x, storyOpen) << "still sliding";
    h->StepSeconds(0.6f);

    // The settings button lies under the open story panel; the upgrades button does not.
    EXPECT_FALSE(h->Click("Canvas/MenuPanel/Settings"));
    // Waiting a full slide after the failed press gives a wrongly started settings panel time to
    // appear; a negative x then shows that it stayed closed.
    h->StepSeconds(0.6f);
    EXPECT_LT(PanelPosition("Canvas/SettingsPanel").x, 0);
    ASSERT_TRUE(h->Click("Canvas/CurrentStatePanel/Upgrades"));
    EXPECT_EQ(UISounds(), 1) << "one click for the opening, none for the closing";
    // The list takes buttons from the panel coming in, the one going out, the main screen and a
    // panel that does not move at all, since a slide turns off buttons everywhere and not just on
    // the panels involved.
    for (const char* b : {"Canvas/CurrentStatePanel/Upgrades", "Canvas/StoryPanel/CloseButton", "Canvas/MenuPanel/Story",
                          "Canvas/UpgradesPanel/UpgradeHPButton", "Canvas/SettingsPanel/PrivacySettings"})
        EXPECT_FALSE(Interactable(b)) << b << " during the slide";
    // Part of the way through the slide neither panel has reached its end. If one waited for the
    // other, the final positions would not both be reached after 0.6 seconds in total.
    h->StepSeconds(0.25f);
    EXPECT_GT(PanelPosition("Canvas/StoryPanel").x, -storyOpen) << "both move in the same frames";
    EXPECT_LT(PanelPosition("Canvas/UpgradesPanel").x, storyOpen);
    h->StepSeconds(0.35f);
    // Compared exactly, so a slide has to finish by landing on its end value; stopping within a
    // rounding error of it would fail here and let the panel drift over repeated openings.
    EXPECT_EQ(PanelPosition("Canvas/StoryPanel").x, -storyOpen);
    EXPECT_EQ(PanelPosition("Canvas/UpgradesPanel").x, storyOpen);
    EXPECT_TRUE(Interactable("Canvas/CurrentStatePanel/Upgrades"));
    EXPECT_TRUE(Interactable("Canvas/MapPanel/StartBattle")) << "a side-panel slide turns every button on";

    // Its open button again: the others are told to close, nothing else happens.
    const int sounds = UISounds();
    ASSERT_TRUE(h->Click("Canvas/CurrentStatePanel/Upgrades"));
    EXPECT_EQ(UISounds(), sounds);
    // Buttons are off during a slide, so finding one on right after the press shows that no new
    // slide began. The wait that follows confirms that the panel did not move.
    EXPECT_TRUE(Interactable("Canvas/UpgradesPanel/CloseButton"));
    h->StepSeconds(0.6f);
    EXPECT_EQ(PanelPosition("Canvas/UpgradesPanel").x, storyOpen);

    // The map closes an open side panel as it comes in.
    Tap("Canvas/UpgradesPanel/CloseButton");
    Tap("Canvas/MenuPanel/Settings");
    EXPECT_TRUE(Active("Canvas/SettingsPanel/PrivacySettings")) << "the privacy options are required";
    Tap("Canvas/SettingsPanel/CloseButton");
    EXPECT_TRUE(Active("Canvas/SettingsPanel/PrivacySettings")) << "closing leaves it as it was";
    EXPECT_TRUE(h->crashReports().empty()) << Describe(h->crashReports());
}

TEST_F(MenuPanels, ThePrivacyButtonShowsOnlyWhenTheOptionsAreRequired) {
    for (auto status : {PrivacyOptionsStatus::Required, PrivacyOptionsStatus::NotRequired,
                        PrivacyOptionsStatus::Undetermined}) {
        SCOPED_TRACE(int(status));
        HarnessOptions o;
        o.services.privacyOptionsStatus = status;
        Make(o);
        WriteSave(Campaign());
        Start();
        // Hidden even when the options are required: the status is applied when the settings open,
        // not at the start of the scene.
        EXPECT_FALSE(Active("Canvas/SettingsPanel/PrivacySettings"));
        Tap("Canvas/MenuPanel/Settings");
        EXPECT_EQ(Active("Canvas/SettingsPanel/PrivacySettings"), status == PrivacyOptionsStatus::Required);
        // For the other two statuses there is no button to press, so the rest applies to the
        // required case alone.
        if (status != PrivacyOptionsStatus::Required) continue;
        EXPECT_EQ(LabelOf("Canvas/SettingsPanel/PrivacySettings"), "Privacy Settings");
        ASSERT_TRUE(h->Click("Canvas/SettingsPanel/PrivacySettings"));
        EXPECT_EQ(h->services().calls().privacyFormRequests, 1);
        EXPECT_FALSE(Interactable("Canvas/SettingsPanel/PrivacySettings")) << "off while the form is up";
    }
}

TEST_F(MenuPanels, TheMapSlideClosesAnOpenSidePanel) {
    WriteSave(Campaign());
    Start();
    Tap("Canvas/CurrentStatePanel/Upgrades");
    const float open = PanelPosition("Canvas/UpgradesPanel").x;
    // The start button lies under the open panel; the map opens from code as the button would.
    gm().StartCoroutine(gm().MapPanelControl(true, true));
    h->StepSeconds(0.6f);
    EXPECT_EQ(PanelPosition("Canvas/UpgradesPanel").x, -open);
    EXPECT_EQ(PanelPosition("Canvas/MapPanel"), (Vec2{0, 0}));
    // With the map at its place, an opening slide still moves it by where it stands.
    gm().StartCoroutine(gm().MapPanelControl(true, false));
    h->StepSeconds(0.6f);
    // The slide is relative to the current position: started at y 0, it ends above 0 instead of
    // staying there. Code that opens the map has to know whether it is already in place.
    EXPECT_GT(PanelPosition("Canvas/MapPanel").y, 0);
}

TEST_F(MenuPanels, TheStoryOpensAtItsTopInTheLanguageOfTheGame) {
    WriteSave(Campaign());
    Start();
    Tap("Canvas/MenuPanel/Story");
    EXPECT_EQ(TextOf("Canvas/StoryPanel/StoryTitle"), "Story");
    Object* content = h->Find("Canvas/StoryPanel/Scroll View/Viewport/Content");
    // Stops the test here if the content is empty, since the next line uses the first child.
    // Exactly one also means that no second language's text is loaded beside it.
    ASSERT_EQ(content->transform().childCount(), 1);
    EXPECT_EQ(content->transform().GetChild(0)->object().name, "StoryContent_eng");
    auto* scroll = h->Get<ScrollRect>("Canvas/StoryPanel/Scroll View");
    Rect view;
    ASSERT_TRUE(ScreenRectOf(h->engine(), *h->Find("Canvas/StoryPanel/Scroll View/Viewport"), view));
    // A normalized position of 1 is the top. The drag moves the text away from it first, as the
    // check after reopening would otherwise pass without any reset.
    h->Drag(view.center(), view.center() + Vec2{0, 300});
    EXPECT_LT(scroll->verticalNormalizedPosition(), 1) << "the story scrolls";
    Tap("Canvas/StoryPanel/CloseButton");
    Tap("Canvas/MenuPanel/Story");
    EXPECT_EQ(scroll->verticalNormalizedPosition(), 1);
}

TEST_F(MenuPanels, TheSoundSwitchFollowsItsPreference) {
    WriteSave(Campaign());
    Start();
    auto* icon = h->Get<Image>("Canvas/SettingsPanel/SoundOnOff/Icon");
    // Sprites are compared by pointer, which relies on the loader handing out the same object for
    // the same path.
    const Sprite* on = ResourceLoader::Load<Sprite>("Sprites/UI/SoundOn");
    const Sprite* off = ResourceLoader::Load<Sprite>("Sprites/UI/SoundOff");
    ASSERT_EQ(h->prefs().GetInt("sound"), 1);
    Tap("Canvas/MenuPanel/Settings");
    const int sounds = UISounds();
    ASSERT_TRUE(h->Click("Canvas/SettingsPanel/SoundOnOff"));
    EXPECT_EQ(h->prefs().GetInt("sound"), 0);
    // Reads the file itself because the object in memory would show the new value even if it were
    // never saved. The fallback of -1 keeps a missing key from passing as the expected 0.
    EXPECT_EQ(Json::parse(h->ReadFile("prefs.json").value_or("{}")).value("sound", -1), 0) << "written at once";
    EXPECT_EQ(AudioListener::volume(), 0);
    EXPECT_EQ(icon->sprite, off);
    EXPECT_FLOAT_EQ(icon->color.a, 0.7f);
    // The switch changes before the click sound is decided on: turning it off leaves the count as
    // it was, while turning it on below adds one.
    EXPECT_EQ(UISounds(), sounds) << "no click is heard";
    ASSERT_TRUE(h->Click("Canvas/SettingsPanel/SoundOnOff"));
    EXPECT_EQ(h->prefs().GetInt("sound"), 1);
    EXPECT_EQ(AudioListener::volume(), 1);
    EXPECT_EQ(icon->sprite, on);
    EXPECT_EQ(icon->color.a, 1);
    EXPECT_EQ(UISounds(), sounds + 1);

    // The icon at the next start, and a value from elsewhere that the switch leaves alone.
    h->prefs().SetInt("sound", 0);
    ASSERT_TRUE(h->prefs().Save());
    Restart();
    // The restart builds the scene anew, so the icon and the sprite are fetched again; the earlier
    // pointers belong to the previous run.
    icon = h->Get<Image>("Canvas/SettingsPanel/SoundOnOff/Icon");
    off = ResourceLoader::Load<Sprite>("Sprites/UI/SoundOff");
    EXPECT_EQ(icon->sprite, off);
    EXPECT_FLOAT_EQ(icon->color.a, 0.7f);
    // The switch knows only 0 and 1. With 2 stored, a press changes neither the preference, the
    // volume nor the icon, so the volume is compared with its own value just before the press.
    h->prefs().SetInt("sound", 2);
    Tap("Canvas/MenuPanel/Settings");
    const float volume = AudioListener::volume();
    ASSERT_TRUE(h->Click("Canvas/SettingsPanel/SoundOnOff"));
    EXPECT_EQ(h->prefs().GetInt("sound"), 2);
    EXPECT_EQ(AudioListener::volume(), volume);
    EXPECT_EQ(icon->sprite, off);
}

// ---------------------------------------------------------------- languages

TEST_F(MenuPanels, TheLanguagesButtonSwapsTheTwoLanguagesThroughItsConfirmation) {
    // The preferences have to be saved before Start(), because the texts of the first screen
    // already depend on them.
    SetLanguage("kor", "eng");
    WriteSave(Campaign());
    Start();
    EXPECT_EQ(LabelOf("Canvas/MenuPanel/StartBattle"), "전투 시작");
    EXPECT_EQ(LabelOf("Canvas/Difficulty"), "보통");
    Tap("Canvas/MenuPanel/Settings");
    EXPECT_EQ(LabelOf("Canvas/SettingsPanel/Languages"), "English");
    ASSERT_TRUE(h->Click("Canvas/SettingsPanel/Languages"));
    EXPECT_EQ(TextOf("Canvas/ConfirmPanel/ConfirmTitle"), "");
    EXPECT_EQ(TextOf("Canvas/ConfirmPanel/ConfirmContent"), "언어를 변경할까요?\n[ English ]");
    const Vec2 settings = PanelPosition("Canvas/SettingsPanel");
    ASSERT_TRUE(h->Click("Canvas/ConfirmPanel/YesButton"));
    h->Step();
    EXPECT_EQ(gm().GetLangCode(), "eng");
    // The pair is exchanged, kor/eng becoming eng/kor, so the same button leads back to the first
    // language.
    EXPECT_EQ(h->prefs().GetString("langCode"), "eng");
    EXPECT_EQ(h->prefs().GetString("secondLangCode"), "kor");
    EXPECT_EQ(LabelOf("Canvas/MenuPanel/StartBattle"), "Start Battle");
    EXPECT_EQ(LabelOf("Canvas/SettingsPanel/Languages"), "Korean");
    EXPECT_EQ(LabelOf("Canvas/Difficulty"), "Normal") << "the badge follows the language";
    EXPECT_EQ(TextOf("Canvas/SettingsPanel/SettingsTitle"), "Settings");
    EXPECT_FALSE(Active("Canvas/ConfirmPanel"));
    EXPECT_EQ(PanelPosition("Canvas/SettingsPanel"), settings) << "the open panel stays where it is";
    Object* story = h->Find("Canvas/StoryPanel/Scroll View/Viewport/Content");
    // The new story must replace the Korean one; if it were only added, there would be two
    // children here.
    ASSERT_EQ(story->transform().childCount(), 1);
    EXPECT_EQ(story->transform().GetChild(0)->object().name, "StoryContent_eng");
    EXPECT_EQ(h->Get<Text>("Canvas/MenuPanel/StartBattle/Label")->font, gm().koreanFont);
    // Applying a language must not fill the stage list again on top of the old entries.
    EXPECT_EQ(gm().Stages().size(), 21u);

    // From English, the offered language is named in English.
    ASSERT_TRUE(h->Click("Canvas/SettingsPanel/Languages"));
    EXPECT_EQ(TextOf("Canvas/ConfirmPanel/ConfirmContent"), "Change the language?\n[ Korean ]");
    EXPECT_TRUE(h->crashReports().empty()) << Describe(h->crashReports());
}

TEST_F(MenuPanels, ALanguageUpdateLeavesPanelsAndThePrivacyButtonAsTheyAre) {
    HarnessOptions o;
    o.services.privacyOptionsStatus = PrivacyOptionsStatus::Required;
    Make(o);
    WriteSave(Campaign());
    Start();
    Tap("Canvas/MenuPanel/Settings");
    ASSERT_TRUE(Active("Canvas/SettingsPanel/PrivacySettings"));
    const Vec2 settings = PanelPosition("Canvas/SettingsPanel"), map = PanelPosition("Canvas/MapPanel");
    ASSERT_TRUE(h->Click("Canvas/SettingsPanel/Languages"));
    ASSERT_TRUE(h->Click("Canvas/ConfirmPanel/YesButton"));
    // No language was set in this test, so the defaults apply: English first and Spanish second.
    EXPECT_EQ(gm().GetLangCode(), "spa");
    EXPECT_TRUE(Active("Canvas/SettingsPanel/PrivacySettings"));
    EXPECT_EQ(LabelOf("Canvas/SettingsPanel/PrivacySettings"), "Privacidad");
    EXPECT_EQ(PanelPosition("Canvas/SettingsPanel"), settings);
    EXPECT_EQ(PanelPosition("Canvas/MapPanel"), map);
    // Every button still runs its action once.
    ASSERT_TRUE(h->Click("Canvas/SettingsPanel/Languages"));
    ASSERT_TRUE(h->Click("Canvas/ConfirmPanel/YesButton"));
    EXPECT_EQ(gm().GetLangCode(), "eng");
}

TEST_F(MenuPanels, LanguagesButtonLabelsAndSpacingsByLanguage) {
    // Only English offers the stored second language; the others offer English whatever is stored,
    // as the spa/ita row shows. A null confirm skips the dialog check. English and Korean share
    // one font asset and the other languages use the global one.
    const struct {
        const char* lang;
        const char* second;
        const char* label;
        const char* confirm;
        float privacySpacing, clearSpacing, clearedSize;
        const char* font;  // the font asset
    } cases[] = {
        {"eng", "ger", "German", "Change the language?\n[ German ]", -6, -3, 44, "Fonts/NotoSansCJKkr"},
        {"eng", "ita", "Italian", "Change the language?\n[ Italian ]", -6, -3, 44, "Fonts/NotoSansCJKkr"},
        {"kor", "eng", "English", nullptr, 0, 0, 44, "Fonts/NotoSansCJKkr"},
        {"fra", "eng", "English", nullptr, -5, -5, 44, "Fonts/NotoSansCJKkr_Global"},
        {"ger", "eng", "English", nullptr, -5, -5, 42, "Fonts/NotoSansCJKkr_Global"},
        {"spa", "ita", "English", nullptr, -5, -5, 44, "Fonts/NotoSansCJKkr_Global"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + "/" + c.second);
        Make();
        SetLanguage(c.lang, c.second);
        WriteSave(Campaign());
        Start();
        EXPECT_EQ(LabelOf("Canvas/SettingsPanel/Languages"), c.label);
        EXPECT_EQ(h->Get<Text>("Canvas/SettingsPanel/PrivacySettings/Label")->characterSpacing, c.privacySpacing);
        EXPECT_EQ(h->Get<Text>("Canvas/SettingsPanel/ClearProgress/Label")->characterSpacing, c.clearSpacing);
        EXPECT_EQ(h->Get<Text>("Canvas/CurrentStatePanel/ClearedStagesText")->fontSize, c.clearedSize);
        EXPECT_EQ(h->Get<Text>("Canvas/MenuPanel/Story/Label")->font->path, c.font);
        if (c.confirm) {
            gm().OpenConfirmPanel("language_change");
            EXPECT_EQ(TextOf("Canvas/ConfirmPanel/ConfirmContent"), c.confirm);
        }
    }
}

TEST_F(MenuPanels, TheDeveloperLanguageButtonStepsThroughAllSixAndBack) {
    SetLanguage("kor", "eng");
    WriteSave(Campaign());
    Start();
    h->Find("Canvas/DevButton_language")->SetActive(true);
    // Starting from Korean, six presses go round the whole ring and end where they began. The
    // second language is English throughout, except that English itself is paired with Spanish.
    const std::pair<const char*, const char*> steps[] = {{"eng", "spa"}, {"ger", "eng"}, {"spa", "eng"},
                                                         {"fra", "eng"}, {"ita", "eng"}, {"kor", "eng"}};
    for (const auto& [lang, second] : steps) {
        ASSERT_TRUE(h->Click("Canvas/DevButton_language"));
        EXPECT_EQ(gm().GetLangCode(), lang);
        EXPECT_EQ(h->prefs().GetString("langCode"), lang);
        EXPECT_EQ(h->prefs().GetString("secondLangCode"), second);
        // The expected text is looked up in the language just chosen, so a label left over from
        // the previous step fails without a table of translations here.
        EXPECT_EQ(LabelOf("Canvas/MenuPanel/Records"), L("RecordsButton")) << lang;
    }
    EXPECT_EQ(UISounds(), 0);
    EXPECT_TRUE(h->analyticsEvents().empty());
}

// ---------------------------------------------------------------- records

// Each record marks itself by its violet crystals spent.
SaveData Marked(int mark) {
    SaveData s = Campaign();
    s.spent_violetCrystal = mark;
    return s;
}

// Reads the marks in child order, so the result gives both which rows are shown and their order.
// Rows being destroyed are left out, as a rebuilt list may still hold them. Each row needs a
// "SpentViolet" child with a Text.
std::vector<std::string> RowMarks(Harness& h) {
    std::vector<std::string> marks;
    for (Transform* row : h.Find(kRows)->transform().children())
        if (!row->object().isDestroying())
            marks.push_back(row->Find("SpentViolet")->object().GetComponent<Text>()->text);
    return marks;
}

TEST_F(MenuPanels, RecordsListTheCampaignInProgressThenTheArchivedOnesUpToAGap) {
    WriteSave(Marked(7));
    Start();
    Tap("Canvas/MenuPanel/Records");
    EXPECT_EQ(TextOf("Canvas/RecordsPanel/RecordsTitle"), "Records");
    EXPECT_EQ(RowMarks(*h), (std::vector<std::string>{"7"}));
    // A path is enough while the list has a single row; with several rows further down, they are
    // picked by index.
    const std::string row = kRows + "/RecordsContentPrefab";
    EXPECT_EQ(TextOf(row + "/Cleared"), "In Progress");
    EXPECT_EQ(TextOf(row + "/Difficulty"), "Difficulty: Normal");
    EXPECT_EQ(TextOf(row + "/SpentCrystals"), "Crystals Spent");
    EXPECT_EQ(TextOf(row + "/Kills"), "Kills");
    // The colour of the row stands for its difficulty: blue for 1 and red for 2.
    EXPECT_EQ(h->Get<Image>(row)->sprite, ResourceLoader::Load<Sprite>("Sprites/UI/ui_button_blue"));
    Tap("Canvas/RecordsPanel/CloseButton");

    // These files are written while the game runs and the panel is closed, so reopening has to
    // read the archive again and cannot reuse the rows it had.
    SaveData first = Marked(1), second = Marked(2), fourth = Marked(4);
    first.clearedStages = {"Stage_21"};
    first.cleared = "2025-01-31";
    first.difficulty = 2;
    first.kills_tank_sky = 12;
    first.deployed_robot_purple_rifle = 3;
    // No difficulty has the number 9, so this record shows what happens to a row that cannot be
    // labelled.
    second.difficulty = 9;
    WriteRecord(1, first);
    WriteRecord(2, second);
    // Number 3 is left out on purpose: the reading stops at the first missing file, so this record
    // must not appear.
    WriteRecord(4, fourth);
    Tap("Canvas/MenuPanel/Records");
    EXPECT_EQ(RowMarks(*h), (std::vector<std::string>{"7", "1", "2"})) << "the list ends at the missing number";
    Object* content = h->Find(kRows);
    Transform* finished = content->transform().GetChild(1);
    auto text = [&](Transform* r, const char* child) { return r->Find(child)->object().GetComponent<Text>()->text; };
    EXPECT_EQ(text(finished, "Cleared"), "Completed 2025-01-31");
    EXPECT_EQ(text(finished, "Difficulty"), "Difficulty: Hard");
    EXPECT_EQ(text(finished, "TankSkyKills"), "12");
    EXPECT_EQ(text(finished, "RobotPurpleRifleDeployed"), "3");
    EXPECT_EQ(finished->object().GetComponent<Image>()->sprite, ResourceLoader::Load<Sprite>("Sprites/UI/ui_button_red"));
    // An unknown difficulty keeps the template's text and colour.
    Transform* odd = content->transform().GetChild(2);
    EXPECT_EQ(text(odd, "Difficulty"), "");
    EXPECT_EQ(odd->object().GetComponent<Image>()->sprite, ResourceLoader::Load<Sprite>("Sprites/UI/ui_button_yeondu"));

    // Stacked from the top, and the list as tall as its rows.
    const float rowHeight = finished->sizeDelta.y;
    auto* layout = content->GetComponent<VerticalLayout>();
    ASSERT_TRUE(layout);
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(content->transform().GetChild(i)->anchoredPosition.y,
                        -(layout->paddingTop + i * (rowHeight + layout->spacing)));
    // Three rows have two gaps between them, so the spacing counts twice while both paddings count
    // once.
    EXPECT_FLOAT_EQ(content->transform().rect().height,
                    layout->paddingTop + 3 * rowHeight + 2 * layout->spacing + layout->paddingBottom);
    EXPECT_EQ(h->Get<ScrollRect>("Canvas/RecordsPanel/Scroll View")->verticalNormalizedPosition(), 1);

    // Opening again shows the same rows once.
    Tap("Canvas/RecordsPanel/CloseButton");
    Tap("Canvas/MenuPanel/Records");
    // Counts every child, including those RowMarks() would skip, so rows from the earlier opening
    // must be gone completely and not just marked for removal.
    EXPECT_EQ(content->transform().childCount(), 3);
    EXPECT_EQ(RowMarks(*h), (std::vector<std::string>{"7", "1", "2"}));
    EXPECT_TRUE(h->crashReports().empty()) << Describe(h->crashReports());
}

TEST_F(MenuPanels, AFinishedCampaignNotYetArchivedShowsItsDateAndGermanTightensOnlyThatText) {
    SetLanguage("ger", "eng");
    SaveData s = Campaign();
    s.clearedStages = {"Stage_21"};
    s.cleared = "";
    WriteSave(s);
    Start();
    Tap("Canvas/NotificationPanel/OkayButton");
    Tap("Canvas/MenuPanel/Records");
    const std::string row = kRows + "/RecordsContentPrefab";
    // The date follows the word after a space. It is empty here, so the text ends in that space.
    EXPECT_EQ(TextOf(row + "/Cleared"), L("Cleared") + " ");
    // The German word gets -7 while the other labels of the row keep the -5 that goes with the
    // language, so the special case must not spread to the whole row.
    EXPECT_EQ(h->Get<Text>(row + "/Cleared")->characterSpacing, -7);
    EXPECT_EQ(h->Get<Text>(row + "/Deployed")->characterSpacing, -5);
    EXPECT_EQ(h->Get<Text>(row + "/Deployed")->font, gm().globalFont);
}

TEST_F(MenuPanels, AnUnreadableRecordIsReportedAndTheOthersStillShow) {
    WriteSave(Marked(7));
    WriteRecord(1, Marked(1));
    // The file exists but cannot be parsed, which differs from a missing number: it is reported
    // once and skipped, and the reading goes on to record 3.
    h->WriteFile("cleared_2.json", "{ broken");
    WriteRecord(3, Marked(3));
    Start();
    Tap("Canvas/MenuPanel/Records");
    EXPECT_EQ(RowMarks(*h), (std::vector<std::string>{"7", "1", "3"}));
    EXPECT_EQ(h->CountReports("[Custom Exception] record cleared_2.json"), 1) << Describe(h->crashReports());
}

}  // namespace
