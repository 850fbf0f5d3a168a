// The main scene through the headless harness: its objects, the start, the difficulty choice and
// the campaign map.
#include <gtest/gtest.h>

#include <set>

#include "PulseBase.h"
#include "game/MenuFixture.h"
#include "platform/EntryPoints.h"
#include "platform/io/Template.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"

namespace {

using namespace menu_test;

// ---------------------------------------------------------------- the scene and start-up

TEST_F(MainScreen, EveryObjectTheMenusLookUpIsThereWithItsComponent) {
    // The menus find their objects by path, so a renamed or moved object in the scene would break
    // them at run time. This test walks all the paths and checks the component that goes with
    // each.
    Start();
    // Each kind names the components an entry must have. Rect and Transform_ ask for nothing
    // beyond a rectangular transform, which is checked for all entries.
    enum Kind { Rect, Panel, ButtonWithLabel, IconButton, TextLabel, ImageOnly, Scroll, Transform_ };
    const std::pair<std::string, Kind> lookups[] = {
        {"SizePanel", Rect}, {"MenuPanel", Panel}, {"MenuPanel/StartBattle", ButtonWithLabel},
        {"MenuPanel/Story", ButtonWithLabel}, {"MenuPanel/Records", ButtonWithLabel},
        {"MenuPanel/Settings", ButtonWithLabel}, {"CurrentStatePanel", Panel},
        {"CurrentStatePanel/ClearedStagesText", TextLabel}, {"CurrentStatePanel/SkyCrystalText", TextLabel},
        {"CurrentStatePanel/VioletCrystalText", TextLabel}, {"CurrentStatePanel/Upgrades", ButtonWithLabel},
        {"MapPanel", Panel}, {"MapPanel/CloseButton", ButtonWithLabel}, {"MapPanel/StartBattle", ButtonWithLabel},
        {"MapPanel/Scroll View", Scroll}, {"MapPanel/Scroll View/Viewport/Content/Map", Transform_},
        {"MapPanel/DevButton", IconButton}, {"UpgradesPanel", Panel}, {"UpgradesPanel/UpgradesTitle", TextLabel},
        {"UpgradesPanel/CloseButton", ButtonWithLabel}, {"StoryPanel", Panel},
        {"StoryPanel/CloseButton", ButtonWithLabel}, {"StoryPanel/Scroll View", Scroll},
        {"StoryPanel/Scroll View/Viewport/Content", Transform_}, {"StoryPanel/StoryTitle", TextLabel},
        {"SettingsPanel", Panel}, {"SettingsPanel/Languages", ButtonWithLabel},
        {"SettingsPanel/SoundOnOff", IconButton}, {"SettingsPanel/ClearProgress", ButtonWithLabel},
        {"SettingsPanel/CloseButton", ButtonWithLabel}, {"SettingsPanel/SettingsTitle", TextLabel},
        {"SettingsPanel/ExitGame", ButtonWithLabel}, {"SettingsPanel/PrivacySettings", ButtonWithLabel},
        {"CoverPanel", Panel}, {"ConfirmPanel", Panel}, {"ConfirmPanel/ConfirmTitle", TextLabel},
        {"ConfirmPanel/ConfirmContent", TextLabel}, {"ConfirmPanel/YesButton", ButtonWithLabel},
        {"ConfirmPanel/NoButton", ButtonWithLabel}, {"RecordsPanel", Panel}, {"RecordsPanel/RecordsTitle", TextLabel},
        {"RecordsPanel/Scroll View", Scroll}, {"RecordsPanel/Scroll View/Viewport/Content", Transform_},
        {"RecordsPanel/CloseButton", ButtonWithLabel}, {"NotificationPanel", Panel},
        {"NotificationPanel/NotificationContent", TextLabel}, {"NotificationPanel/OkayButton", ButtonWithLabel},
        {"DifficultyPanel", Panel}, {"DifficultyPanel/Easy", ButtonWithLabel},
        {"DifficultyPanel/Normal", ButtonWithLabel}, {"DifficultyPanel/Hard", ButtonWithLabel},
        {"DifficultyPanel/DifficultySelection", TextLabel}, {"Difficulty", ImageOnly}, {"DevButton", IconButton},
        {"DevButton_language", IconButton},
    };
    std::vector<std::pair<std::string, Kind>> all(std::begin(lookups), std::end(lookups));
    // Adds five paths for each of five stats, 25 in all. HP, for example, gives HPText,
    // HPText_number, UpgradeHPButton, VioletPriceHP and SkyPriceHP, all under UpgradesPanel.
    for (const char* stat : {"HP", "Attack", "Defense", "Range", "Cooldown"}) {
        all.push_back({std::string("UpgradesPanel/") + stat + "Text", TextLabel});
        all.push_back({std::string("UpgradesPanel/") + stat + "Text_number", TextLabel});
        all.push_back({std::string("UpgradesPanel/Upgrade") + stat + "Button", ButtonWithLabel});
        all.push_back({std::string("UpgradesPanel/VioletPrice") + stat, TextLabel});
        all.push_back({std::string("UpgradesPanel/SkyPrice") + stat, TextLabel});
    }
    for (const auto& [path, kind] : all) {
        SCOPED_TRACE(path);
        // The paths in the table are relative to the canvas, so the prefix is added here.
        Object* o = h->Find("Canvas/" + path);
        ASSERT_TRUE(o);
        EXPECT_TRUE(o->transform().isRect);
        switch (kind) {
            case Rect:
            case Transform_: break;
            case Panel: EXPECT_TRUE(o->GetComponent<Image>()); break;
            case ButtonWithLabel:
                EXPECT_TRUE(o->GetComponent<Button>());
                // The label may sit on a child, so the search goes below the button; an icon
                // button is not required to have one.
                EXPECT_TRUE(o->GetComponentInChildren<Text>(true));
                break;
            case IconButton: EXPECT_TRUE(o->GetComponent<Button>()); break;
            case TextLabel: EXPECT_TRUE(o->GetComponent<Text>()); break;
            case ImageOnly: EXPECT_TRUE(o->GetComponent<Image>()); break;
            case Scroll: EXPECT_TRUE(o->GetComponent<ScrollRect>()); break;
        }
    }
    EXPECT_TRUE(h->Find("Canvas")->CompareTag("Canvas"));
    EXPECT_TRUE(h->Find("Canvas/Difficulty")->GetComponentInChildren<Text>(true)) << "the badge's label";
    Transform* icon = h->Find("Canvas/SettingsPanel/SoundOnOff")->transform().GetChild(0);
    ASSERT_TRUE(icon);
    EXPECT_TRUE(icon->object().GetComponent<Image>()) << "the sound icon is the button's first child";
    // Every stage needs its own button and image, a Clear label, and a Base with both an image and
    // a PulseBase. Image and pulse are separate lookups because the map dims and pulses the base,
    // not the stage.
    for (int n = 1; n <= 21; ++n) {
        SCOPED_TRACE(StageId(n));
        Object* stage = h->Find(kMap + StageId(n));
        ASSERT_TRUE(stage);
        EXPECT_TRUE(stage->GetComponent<Button>() && stage->GetComponent<Image>());
        EXPECT_TRUE(h->Get<Text>(kMap + StageId(n) + "/Clear"));
        EXPECT_TRUE(h->Get<PulseBase>(kMap + StageId(n) + "/Base"));
        EXPECT_TRUE(h->Get<Image>(kMap + StageId(n) + "/Base"));
    }
    // Resources the screens load as they go.
    for (const char* sprite : {"Sprites/UI/SoundOn", "Sprites/UI/SoundOff", "Sprites/UI/ui_button_yeondu",
                               "Sprites/UI/ui_button_blue", "Sprites/UI/ui_button_red"})
        EXPECT_TRUE(ResourceLoader::Load<Sprite>(sprite)) << sprite;
    // The language code is the end of the resource name, as in Prefabs/StoryContent_kor. A new
    // language needs a story template under its code, and a text in it that is not empty.
    for (const char* code : {"kor", "eng", "ger", "spa", "fra", "ita"}) {
        const Template* story = ResourceLoader::Load<Template>(std::string("Prefabs/StoryContent_") + code);
        ASSERT_TRUE(story) << code;
        Object* o = Object::Instantiate(*story);
        ASSERT_TRUE(o && o->GetComponentInChildren<Text>(true)) << code;
        EXPECT_FALSE(o->GetComponentInChildren<Text>(true)->text.empty()) << code;
    }
    const Template* row = ResourceLoader::Load<Template>("Prefabs/RecordsContentPrefab");
    ASSERT_TRUE(row);
    // The row is instantiated because its children are looked up by name on the finished object.
    Object* r = Object::Instantiate(*row);
    ASSERT_TRUE(r && r->GetComponent<Image>());
    for (const char* child : {"Difficulty", "Cleared", "SpentCrystals", "SpentViolet", "SpentSky", "Deployed", "Lost",
                              "Kills", "TankSkyKills", "RobotPurpleClubDeployed"})
        EXPECT_TRUE(r->transform().Find(child) && r->transform().Find(child)->object().GetComponent<Text>()) << child;
    EXPECT_TRUE(h->crashReports().empty()) << Describe(h->crashReports());
}

TEST_F(MainScreen, APlainStartBuildsTheScreenWithoutAReportAndWithTheSoundManagerFirst) {
    Start();
    EXPECT_TRUE(h->crashReports().empty()) << Describe(h->crashReports());
    // The sound manager wrote the preference before the icon read it.
    auto* icon = h->Get<Image>("Canvas/SettingsPanel/SoundOnOff/Icon");
    // Compares with what the loader returns for the path, so the check relies on two loads of one
    // path giving the same sprite.
    EXPECT_EQ(icon->sprite, ResourceLoader::Load<Sprite>("Sprites/UI/SoundOn"));
    EXPECT_EQ(icon->color.a, 1);
    EXPECT_EQ(LabelOf("Canvas/MenuPanel/StartBattle"), "Start Battle");
    EXPECT_EQ(LabelOf("Canvas/SettingsPanel/Languages"), "Spanish") << "English offers its second language by name";
    EXPECT_EQ(TextOf("Canvas/CurrentStatePanel/VioletCrystalText"), "300");
    EXPECT_EQ(TextOf("Canvas/CurrentStatePanel/SkyCrystalText"), "200");
    EXPECT_EQ(TextOf("Canvas/CurrentStatePanel/ClearedStagesText"), "Stages cleared: 0");
    EXPECT_FALSE(Active("Canvas/SettingsPanel/PrivacySettings"));
    for (const char* dev : {"Canvas/DevButton", "Canvas/DevButton_language", "Canvas/MapPanel/DevButton"})
        EXPECT_FALSE(Active(dev)) << dev << ": a shipped game shows no developer buttons";
    // The map waits above the screen at its size; the side panels are closed.
    const Rect size = h->Find("Canvas/SizePanel")->transform().rect();
    // The map leaves 600 units of width and 200 of height free: a SizePanel of 1920 by 1080 would
    // give a map of 1320 by 880.
    EXPECT_EQ(h->Find("Canvas/MapPanel")->transform().sizeDelta, (Vec2{size.width - 600, size.height - 200}));
    // One full screen height above the centre, which is where its slide to (0, 0) begins.
    EXPECT_EQ(PanelPosition("Canvas/MapPanel"), (Vec2{0, size.height}));
    for (const char* panel : {"UpgradesPanel", "StoryPanel", "SettingsPanel", "RecordsPanel"})
        EXPECT_LT(PanelPosition(std::string("Canvas/") + panel).x, 0) << panel;
    ASSERT_EQ(gm().Stages().size(), 21u);
    // The list is counted from 0, so this is the sixteenth stage. A stage may lead back to a lower
    // number, here Stage_15, and the last entry leads nowhere.
    EXPECT_EQ(gm().Stages()[15].nextStages, (std::vector<std::string>{"Stage_15", "Stage_18", "Stage_20", "Stage_21"}));
    EXPECT_TRUE(gm().Stages()[20].nextStages.empty());
}

TEST_F(MainScreen, FirstRunAsksForADifficultyBehindTheCoverAndHardIsSavedShownAndReported) {
    Start();
    EXPECT_TRUE(Active("Canvas/CoverPanel"));
    EXPECT_TRUE(Active("Canvas/DifficultyPanel"));
    EXPECT_FALSE(Active("Canvas/Difficulty")) << "no badge before a choice";
    EXPECT_EQ(TextOf("Canvas/DifficultyPanel/DifficultySelection"), "Select Difficulty");

    // The cover takes every press meant for the screen behind it.
    const Vec2 map = PanelPosition("Canvas/MapPanel");
    for (const char* behind : {"Canvas/MenuPanel/StartBattle", "Canvas/CurrentStatePanel/Upgrades",
                               "Canvas/MenuPanel/Settings"}) {
        EXPECT_FALSE(h->Click(behind)) << behind;
        // Long enough for a panel slide to finish, so a press that got through would show in the
        // positions checked below.
        h->StepSeconds(0.6f);
    }
    EXPECT_EQ(PanelPosition("Canvas/MapPanel"), map);
    EXPECT_LT(PanelPosition("Canvas/UpgradesPanel").x, 0);
    EXPECT_LT(PanelPosition("Canvas/SettingsPanel").x, 0);
    EXPECT_EQ(UISounds(), 0);
    // Nothing is saved before the choice; the file checked further down is the result of pressing
    // Hard.
    EXPECT_FALSE(h->FileExists("save.json"));

    ASSERT_TRUE(h->Click("Canvas/DifficultyPanel/Hard"));
    EXPECT_EQ(UISounds(), 1);
    EXPECT_FALSE(Active("Canvas/DifficultyPanel"));
    EXPECT_FALSE(Active("Canvas/CoverPanel"));
    auto stored = SaveFile();
    ASSERT_TRUE(stored);
    // Hard is stored as 2. The separate difficulty_selected flag is what tells a choice apart from
    // a difficulty that was merely left at its default.
    EXPECT_EQ(stored->difficulty, 2);
    EXPECT_TRUE(stored->difficulty_selected);
    ASSERT_TRUE(Active("Canvas/Difficulty"));
    EXPECT_EQ(h->Get<Image>("Canvas/Difficulty")->sprite, ResourceLoader::Load<Sprite>("Sprites/UI/ui_button_red"));
    EXPECT_EQ(LabelOf("Canvas/Difficulty"), "Hard");
    EXPECT_EQ(h->CountEvents("Difficulty_Hard"), 1);
    // Together with the line above, this shows that Difficulty_Hard is the only event sent so far.
    EXPECT_EQ(h->analyticsEvents().size(), 1u);

    // The choice holds: a later start asks no more.
    Restart();
    EXPECT_FALSE(Active("Canvas/DifficultyPanel"));
    EXPECT_FALSE(Active("Canvas/CoverPanel"));
    EXPECT_EQ(LabelOf("Canvas/Difficulty"), "Hard");
    EXPECT_TRUE(h->crashReports().empty()) << Describe(h->crashReports());
}

// The numbers 0, 1 and 2 each have a sprite and a label. For 7 the sprite stays as the scene has
// it and the label is empty, without a report.
TEST_F(MainScreen, TheBadgeShowsEachDifficultyAndKeepsTheScenesLookForAnUnknownOne) {
    const struct {
        int difficulty;
        const char* sprite;  // none: the scene's own
        const char* text;
    } cases[] = {{0, "Sprites/UI/ui_button_yeondu", "Easy"}, {1, "Sprites/UI/ui_button_blue", "Normal"},
                 {2, "Sprites/UI/ui_button_red", "Hard"}, {7, nullptr, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.difficulty);
        Make();
        SaveData s = Campaign();
        s.difficulty = c.difficulty;
        // Written before Start, because the badge is built from the save that start-up loads.
        WriteSave(s);
        Start();
        ASSERT_TRUE(Active("Canvas/Difficulty"));
        const char* scene = "Sprites/UI/ui_button_yeondu";
        // The scene's own sprite is the one for Easy, so the rows for 0 and 7 expect the same
        // picture; only the label tells them apart.
        EXPECT_EQ(h->Get<Image>("Canvas/Difficulty")->sprite, ResourceLoader::Load<Sprite>(c.sprite ? c.sprite : scene));
        EXPECT_EQ(LabelOf("Canvas/Difficulty"), c.text);
        EXPECT_TRUE(h->crashReports().empty()) << Describe(h->crashReports());
    }
}

// ---------------------------------------------------------------- campaign map

// Open ids, cleared ids; everything else is closed.
struct MapCase {
    // Written to the save as it stands, so it may hold duplicates and ids that do not exist.
    std::vector<std::string> cleared;
    // Stages that can be chosen. A cleared stage does not belong here, even if another cleared
    // stage leads to it.
    std::set<int> open;
    // Kept apart from the saved list because only known ids show a label: a save with Stage_1
    // twice, Stage_99 and stage_2 shows just Stage 1.
    std::set<int> shownCleared;
};

TEST_F(MainScreen, TheMapShowsClearedOpenAndClosedStagesFromTheSave) {
    // Stage_1 is open until it is cleared, and each cleared stage opens the stages it leads to.
    // Clearing only Stage_5 thus leaves 1 open and adds 4, 6 and 14. Ids are compared with case,
    // so stage_2 clears nothing and Stage_2 stays open. Once Stage_21 is cleared no stage is open,
    // not even 3, which a cleared Stage_2 opens in the second row.
    const MapCase cases[] = {
        {{}, {1}, {}},
        {{"Stage_1", "Stage_2"}, {3, 8}, {1, 2}},
        {{"Stage_5"}, {1, 4, 6, 14}, {5}},
        {{"Stage_1", "Stage_2", "Stage_3", "Stage_4"}, {5, 8}, {1, 2, 3, 4}},
        {{"Stage_1", "Stage_1", "Stage_99", "stage_2"}, {2}, {1}},
        {{"Stage_1", "Stage_2", "Stage_8", "Stage_11", "Stage_21"}, {}, {1, 2, 8, 11, 21}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.cleared));
        Make();
        SaveData s = Campaign();
        s.clearedStages = c.cleared;
        WriteSave(s);
        Start();
        if (Active("Canvas/NotificationPanel")) Tap("Canvas/NotificationPanel/OkayButton");  // the ending
        Tap("Canvas/MenuPanel/StartBattle");
        EXPECT_EQ(PanelPosition("Canvas/MapPanel"), (Vec2{0, 0}));
        for (int n = 1; n <= 21; ++n) {
            SCOPED_TRACE(StageId(n));
            const std::string stage = kMap + StageId(n);
            const bool open = c.open.count(n) > 0, cleared = c.shownCleared.count(n) > 0;
            EXPECT_EQ(Interactable(stage), open);
            // The pulse follows the open state exactly: the component is enabled on open stages
            // and disabled on cleared and closed ones.
            EXPECT_EQ(h->Get<PulseBase>(stage + "/Base")->enabled(), open) << "only open stages pulse";
            EXPECT_EQ(Active(stage + "/Clear"), cleared);
            if (cleared) {
                EXPECT_EQ(TextOf(stage + "/Clear"), "Clear");
            }
            // The stage's own image is the highlight and is hidden through its alpha, while the
            // look of the stage comes from the Base below it.
            EXPECT_EQ(h->Get<Image>(stage)->color.a, 0) << "no stage is highlighted";
            // The dimmed look belongs to closed stages only. An open base is pulsing, so its alpha
            // depends on the moment and is not checked.
            if (!open && !cleared) {
                EXPECT_FLOAT_EQ(h->Get<Image>(stage + "/Base")->color.a, 0.4f);
            }
        }
        EXPECT_FALSE(Interactable("Canvas/MapPanel/StartBattle"));
        EXPECT_TRUE(h->crashReports().empty()) << Describe(h->crashReports());
    }
}

TEST_F(MainScreen, SelectingAStageHighlightsItAndArmsTheStartButtonUntilTheMapOpensAgain) {
    SaveData s = Campaign();
    s.clearedStages = {"Stage_1", "Stage_2"};
    WriteSave(s);
    Start();
    // Kept from before the slide, as the panels are later compared with both the mirrored and the
    // original places.
    const Vec2 menu = PanelPosition("Canvas/MenuPanel"), state = PanelPosition("Canvas/CurrentStatePanel");
    ASSERT_TRUE(h->Click("Canvas/MenuPanel/StartBattle"));
    EXPECT_EQ(UISounds(), 1) << "opening plays one click";
    for (const char* b : {"Canvas/MenuPanel/Story", "Canvas/MapPanel/CloseButton", "Canvas/MapPanel/StartBattle"})
        EXPECT_FALSE(Interactable(b)) << b << " during the slide";
    h->StepSeconds(0.6f);
    // The side panels leave by changing the sign of x and keep their height, so a menu at x = 700
    // ends at x = -700.
    EXPECT_EQ(PanelPosition("Canvas/MenuPanel"), (Vec2{-menu.x, menu.y}));
    EXPECT_EQ(PanelPosition("Canvas/CurrentStatePanel"), (Vec2{-state.x, state.y}));
    EXPECT_TRUE(Interactable("Canvas/MapPanel/CloseButton"));
    EXPECT_FALSE(Interactable("Canvas/MapPanel/StartBattle"));

    const int sounds = UISounds();
    // Click returns true because the press reaches the stage; it does not say that anything
    // happened. That nothing did is shown by the unchanged sound count and the start button
    // staying off.
    EXPECT_TRUE(h->Click(kMap + "Stage_1"));
    EXPECT_EQ(UISounds(), sounds) << "a cleared stage cannot be chosen";
    EXPECT_FALSE(Interactable("Canvas/MapPanel/StartBattle"));
    // Brings the stage into the map's view first, since a press outside the view would not reach
    // it.
    ShowStage(3);
    ASSERT_TRUE(h->Click(kMap + "Stage_3"));
    EXPECT_EQ(h->Get<Image>(kMap + "Stage_3")->color.a, 1);
    EXPECT_TRUE(Interactable("Canvas/MapPanel/StartBattle"));
    ShowStage(8);
    ASSERT_TRUE(h->Click(kMap + "Stage_8"));
    // Only one stage is chosen at a time: choosing Stage_8 takes the highlight off Stage_3.
    EXPECT_EQ(h->Get<Image>(kMap + "Stage_3")->color.a, 0);
    EXPECT_EQ(h->Get<Image>(kMap + "Stage_8")->color.a, 1);

    // Closing plays nothing; the next opening clears the choice.
    const int before = UISounds();
    Tap("Canvas/MapPanel/CloseButton");
    // An upper limit rather than an exact number: the count may have dropped meanwhile, but it
    // must not have grown.
    EXPECT_LE(UISounds(), before);
    EXPECT_EQ(PanelPosition("Canvas/MenuPanel"), menu);
    // Closing already turns the start button off, so a choice made earlier cannot be started after
    // the map has gone.
    EXPECT_FALSE(Interactable("Canvas/MapPanel/StartBattle"));
    Tap("Canvas/MenuPanel/StartBattle");
    EXPECT_EQ(h->Get<Image>(kMap + "Stage_8")->color.a, 0);
    EXPECT_FALSE(Interactable("Canvas/MapPanel/StartBattle"));
    EXPECT_EQ(h->Get<ScrollRect>("Canvas/MapPanel/Scroll View")->normalizedPosition(), (Vec2{0, 0}))
        << "the map opens on its bottom-left corner again";

    EXPECT_TRUE(h->crashReports().empty()) << Describe(h->crashReports());
}

TEST_F(MainScreen, TheStartButtonLoadsTheStageAndASlideStillRunningEndsWithItsScene) {
    UseResources();
    WriteSave(Campaign());
    Start();
    // A stage chosen and started while the map is still sliding in.
    ASSERT_TRUE(h->Click("Canvas/MenuPanel/StartBattle"));
    // Pressed with no step in between, so the slide begun by the click above has not finished. The
    // stages already take clicks then, although the close button does not.
    ASSERT_TRUE(h->Click(kMap + "Stage_1"));
    ASSERT_TRUE(h->Click("Canvas/MapPanel/StartBattle"));
    h->Step(2);
    ASSERT_EQ(h->activeScene(), "Stage_1");
    // Runs the battle scene for longer than a slide lasts. A slide that had outlived its scene
    // would touch panels that no longer exist, and this is the time in which a report would
    // appear.
    h->StepSeconds(1);
    EXPECT_TRUE(h->crashReports().empty()) << Describe(h->crashReports());

    // Back on the main screen everything is found and bound again, once, however often.
    for (int i = 0; i < 2; ++i) {
        // Several returns to the main screen give repeated binding a chance to add up before the
        // upgrade below is counted.
        h->LoadScene("Main");
        h->Step();
        h->LoadScene("Stage_1");
    }
    h->LoadScene("Main");
    h->Step();
    EXPECT_EQ(PanelPosition("Canvas/MenuPanel").x > 0, true) << "the new scene's menu is in place";
    Tap("Canvas/CurrentStatePanel/Upgrades");
    ASSERT_TRUE(h->Click("Canvas/UpgradesPanel/UpgradeHPButton"));
    ASSERT_TRUE(h->Click("Canvas/ConfirmPanel/YesButton"));
    // One press must give one upgrade. If the buttons had been bound again on top of older
    // bindings, the level or the event count would be higher than 1.
    EXPECT_EQ(save().upgrade_hp, 1);
    EXPECT_EQ(save().violetCrystal, 250);
    EXPECT_EQ(h->CountEvents("Upgrade"), 1);
    EXPECT_TRUE(h->crashReports().empty()) << Describe(h->crashReports());
}

TEST_F(MainScreen, DeveloperStageButtonClearsTheChosenStageEachTimeItIsPressed) {
    WriteSave(Campaign());
    Start();
    // The button is hidden at start, so the test turns it on before it can be pressed.
    h->Find("Canvas/MapPanel/DevButton")->SetActive(true);
    Tap("Canvas/MenuPanel/StartBattle");
    ASSERT_TRUE(h->Click(kMap + "Stage_1"));
    ASSERT_TRUE(h->Click("Canvas/MapPanel/DevButton"));
    ASSERT_TRUE(h->Click("Canvas/MapPanel/DevButton"));
    // The id is added on every press without a look at whether it is there already. The map copes
    // with such duplicates, as the table of map cases shows.
    EXPECT_EQ(save().clearedStages, (std::vector<std::string>{"Stage_1", "Stage_1"}));
    // The file must match the list in memory, so each press saves as well.
    EXPECT_EQ(SaveFile()->clearedStages, save().clearedStages);
    EXPECT_TRUE(Active(kMap + "Stage_1/Clear"));
    // The map is refreshed at once: with Stage_1 cleared, the stage after it opens without closing
    // the map.
    EXPECT_TRUE(Interactable(kMap + "Stage_2"));
    EXPECT_FLOAT_EQ(h->Get<Image>(kMap + "Stage_1/Base")->color.a, 0.4f)
        << "the base recorded its closed look as its rest colour when it began to pulse";
    EXPECT_TRUE(Interactable("Canvas/MapPanel/StartBattle")) << "the start button still starts Stage_1";
    EXPECT_EQ(TextOf("Canvas/CurrentStatePanel/ClearedStagesText"), "Stages cleared: 0") << "not refreshed here";
}

TEST_F(MainScreen, EveryStageCanBeReachedByScrollingTheMapInASmallWindow) {
    WriteSave(Campaign());
    Start();
    Tap("Canvas/MenuPanel/StartBattle");
    auto* scroll = h->Get<ScrollRect>("Canvas/MapPanel/Scroll View");
    Rect view;
    // Measured once, because scrolling moves the content and leaves the viewport where it is.
    ASSERT_TRUE(ScreenRectOf(h->engine(), *h->Find("Canvas/MapPanel/Scroll View/Viewport"), view));
    for (int n = 1; n <= 21; ++n) {
        SCOPED_TRACE(StageId(n));
        ShowStage(n);
        Rect stage;
        ASSERT_TRUE(ScreenRectOf(h->engine(), *h->Find(kMap + StageId(n)), stage));
        // Testing two opposite corners is enough to show that the whole rectangle lies in the
        // view. A stage cut off at an edge would fail.
        EXPECT_TRUE(view.Contains({stage.x, stage.y}) && view.Contains({stage.xMax(), stage.yMax()}))
            << "at scroll " << scroll->horizontalNormalizedPosition() << ", " << scroll->verticalNormalizedPosition();
    }
    // Stage_1 is pressed where a player sees it.
    Tap("Canvas/MapPanel/CloseButton");
    Tap("Canvas/MenuPanel/StartBattle");
    EXPECT_EQ(scroll->normalizedPosition(), (Vec2{0, 0})) << "the map opens on its bottom-left corner";
    EXPECT_TRUE(h->Click(kMap + "Stage_1"));
    EXPECT_TRUE(Interactable("Canvas/MapPanel/StartBattle"));
}

TEST_F(MainScreen, ClearLabelsUseTheLanguageAndFrenchSetsTheirSize) {
    // Set before Start, so that the screen is built in French from the beginning.
    SetLanguage("fra", "eng");
    SaveData s = Campaign();
    s.clearedStages = {"Stage_1", "Stage_2"};
    WriteSave(s);
    Start();
    Tap("Canvas/MenuPanel/StartBattle");
    for (int n : {1, 2}) {
        EXPECT_EQ(TextOf(kMap + StageId(n) + "/Clear"), "Réussi");
        // The size is checked along with the text because French brings its own size for this
        // label.
        EXPECT_EQ(h->Get<Text>(kMap + StageId(n) + "/Clear")->fontSize, 42);
    }
}

// ---------------------------------------------------------------- pulsing bases

TEST(PulseBase, PulsesFromTheRestColourAndShowsTheStillLooks) {
    Harness h;
    Object* o = Object::Create("Base");
    auto* image = o->AddComponent<Image>();
    image->color = {0.2f, 0.4f, 0.6f, 0.9f};
    auto* base = o->AddComponent<PulseBase>();
    // The base wakes in this step and takes the image's present colour as its rest colour, so the
    // colour has to be set before it.
    h.Step();
    EXPECT_EQ(base->restColor(), (Color{0.2f, 0.4f, 0.6f, 0.9f}));
    // The alpha holds at 1 for a fifth of each second, then falls to 0.4.
    const struct {
        // Only the part after the full second counts. Beyond 0.2 the alpha is 1 - 0.6 * (part -
        // 0.2) / 0.8: at 3.6 that is 1 - 0.6 * 0.5 = 0.7, and at 3.99 it is 1 - 0.6 * 0.9875 =
        // 0.4075.
        double time;
        float alpha;
    } samples[] = {{3.1, 1}, {3.2, 1}, {3.6, 0.7f}, {3.99, 0.4075f}};
    for (const auto& s : samples) {
        // The clock is set and Update called by hand, so no frame step moves the time away from
        // the sample.
        h.engine().testClock().time = s.time;
        base->Update();
        EXPECT_NEAR(image->color.a, s.alpha, 1e-3) << s.time;
        // The pulse changes the alpha alone; red, green and blue stay as they were at rest.
        EXPECT_EQ(image->color.r, 0.2f);
    }
    base->SetPulse(false);
    EXPECT_FALSE(base->enabled());
    EXPECT_EQ(image->color, (Color{0.2f, 0.4f, 0.6f, 0.9f})) << "the rest colour, not the pulse's alpha";
    // Takes its red, green and blue from the rest colour and only replaces the alpha with 0.4,
    // leaving the recorded rest colour itself as it was.
    base->UnopenedBase();
    EXPECT_EQ(image->color, (Color{0.2f, 0.4f, 0.6f, 0.4f}));
    base->ResetVisual();
    EXPECT_EQ(image->color.a, 0.9f);
    // Starting to pulse records the colour of that moment as the rest colour.
    base->UnopenedBase();
    // The image is at alpha 0.4 at this moment, so 0.4 becomes the new rest alpha. Stopping the
    // pulse then returns to 0.4 and no longer to 0.9.
    base->SetPulse(true);
    EXPECT_TRUE(base->enabled());
    base->SetPulse(false);
    EXPECT_EQ(image->color.a, 0.4f);
}

TEST(PulseBase, ABaseThatWasNeverActiveTakesItsImageWhenFirstUsedAndOneWithoutAnImageDoesNothing) {
    Harness h;
    Object* parent = Object::Create("Hidden");
    // Done before the child is created, so the base never becomes active and the step below does
    // not wake it.
    parent->SetActive(false);
    Object* o = Object::Create("Base", &parent->transform());
    auto* image = o->AddComponent<Image>();
    image->color = {1, 0, 0, 1};
    auto* base = o->AddComponent<PulseBase>();
    h.Step();
    // The rest of the test means something only for a base that has not woken, so it stops here
    // otherwise.
    ASSERT_FALSE(base->hasAwoken());
    // The first use, in place of waking, finds the image and records its colour. That is why the
    // dimmed look keeps the red and ResetVisual can bring back alpha 1.
    base->SetPulse(false);
    base->UnopenedBase();
    EXPECT_EQ(image->color, (Color{1, 0, 0, 0.4f}));
    base->ResetVisual();
    EXPECT_EQ(image->color, (Color{1, 0, 0, 1}));

    // This one is active and wakes normally but has no image to draw on, so each call has to
    // return without effect.
    auto* bare = Object::Create("Bare")->AddComponent<PulseBase>();
    h.Step();
    bare->SetPulse(true);
    bare->UnopenedBase();
    bare->ResetVisual();
    // The pulse was switched on above, so these frames also cover the regular updates of a base
    // without an image.
    h.Step(3);
    EXPECT_TRUE(h.crashReports().empty()) << Describe(h.crashReports());
}

}  // namespace
