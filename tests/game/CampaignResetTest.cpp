// Clearing the progress, the end of a campaign and a new one, through the headless harness; and
// a main scene or resources with parts missing, which stop only the step that needs them.
#include <gtest/gtest.h>

#include "game/MenuFixture.h"
#include "platform/EntryPoints.h"
#include "platform/ui/Button.h"

namespace {

using namespace menu_test;

// Sets up save.json and cleared_N.json files, starts the main scene and goes through the settings,
// confirm, notification and difficulty panels as a player would. Each outcome is checked in
// several places that must agree: the files on disk, the save in memory, the visible panels, the
// logged events and the crash reports. One button serves both resets, clearing a campaign in
// progress or archiving a finished one before a new one starts. Saves, records and resource edits
// have to be in place before Start, which reads them during the set-up.
class CampaignReset : public MainScreen {
protected:
    // Opens the settings panel and asks for the reset its button offers.
    void AskForReset() {
        // Needs the main menu free of other panels, so a test with a finished campaign first
        // closes the ending with OK.
        Tap("Canvas/MenuPanel/Settings");
        ASSERT_TRUE(h->Click("Canvas/SettingsPanel/ClearProgress"));
        ASSERT_TRUE(Active("Canvas/ConfirmPanel"));
    }
};

// A campaign won through Stage_21. Difficulty 2 is the one the ending calls Hard, and the 4321
// crystals differ from the starting 300, so a record or save made from it can be told from a fresh
// one.
SaveData Finished(int difficulty = 2) {
    SaveData s = Campaign();
    s.difficulty = difficulty;
    s.clearedStages = {"Stage_1", "Stage_2", "Stage_8", "Stage_11", "Stage_12", "Stage_15", "Stage_16", "Stage_21"};
    s.cleared = "2025-02-03";
    s.violetCrystal = 4321;
    return s;
}

// ---------------------------------------------------------------- clearing progress

TEST_F(CampaignReset, ClearingProgressKeepsTheRecordsAndLeadsToANewDifficulty) {
    SaveData s = Campaign();
    s.violetCrystal = 777;
    s.upgrade_hp = 3;
    s.clearedStages = {"Stage_1"};
    WriteSave(s);
    WriteRecord(1, Finished());
    Start();
    EXPECT_EQ(LabelOf("Canvas/SettingsPanel/ClearProgress"), "Clear Progress");
    AskForReset();
    EXPECT_EQ(TextOf("Canvas/ConfirmPanel/ConfirmTitle"), "Clear Progress");
    EXPECT_EQ(TextOf("Canvas/ConfirmPanel/ConfirmContent"), L("ClearProgressContent"));
    ASSERT_TRUE(h->Click("Canvas/ConfirmPanel/YesButton"));
    EXPECT_FALSE(h->FileExists("save.json"));
    EXPECT_TRUE(h->FileExists("cleared_1.json"));
    // Comparing the JSON of both covers every saved field at once, so a field that the reset
    // forgets shows up here.
    EXPECT_EQ(json::ToJson(save()), json::ToJson(SaveData{}));
    EXPECT_FALSE(Active("Canvas/ConfirmPanel"));
    EXPECT_FALSE(Active("Canvas/Difficulty")) << "the badge goes at once";
    EXPECT_TRUE(Active("Canvas/NotificationPanel"));
    EXPECT_EQ(TextOf("Canvas/NotificationPanel/NotificationContent"), L("ClearProgressNotification"));
    EXPECT_EQ(TextOf("Canvas/CurrentStatePanel/VioletCrystalText"), "300");
    EXPECT_EQ(h->CountEvents("ResetProgress"), 1);
    h->StepSeconds(0.6f);
    EXPECT_LT(PanelPosition("Canvas/SettingsPanel").x, 0) << "the settings panel slid away";

    // OK leads on to the difficulty: the cover stays until one is chosen.
    ASSERT_TRUE(h->Click("Canvas/NotificationPanel/OkayButton"));
    EXPECT_FALSE(Active("Canvas/NotificationPanel"));
    EXPECT_TRUE(Active("Canvas/CoverPanel"));
    EXPECT_TRUE(Active("Canvas/DifficultyPanel"));
    ASSERT_TRUE(h->Click("Canvas/DifficultyPanel/Easy"));
    EXPECT_FALSE(Active("Canvas/CoverPanel"));
    // Clearing deleted the file and left none behind; choosing a difficulty is what writes the new
    // save, with the starting crystals.
    ASSERT_TRUE(SaveFile());
    EXPECT_EQ(SaveFile()->difficulty, 0);
    EXPECT_EQ(SaveFile()->violetCrystal, 300);
    EXPECT_EQ(h->CountEvents("Difficulty_Easy"), 1);

    Tap("Canvas/MenuPanel/Records");
    EXPECT_EQ(h->Find(kRows)->transform().childCount(), 2) << "the new campaign, then the same record";

    // Twice in a row: no file to delete the second time, and the same notification.
    gm().ClearProgress();
    gm().ClearProgress();
    // One reset through the panel and two direct calls. A reset with no file to delete still
    // counts as done.
    EXPECT_EQ(h->CountEvents("ResetProgress"), 3);
    EXPECT_TRUE(Active("Canvas/NotificationPanel"));
    EXPECT_TRUE(h->crashReports().empty()) << Describe(h->crashReports());
}

TEST_F(CampaignReset, ASaveThatCannotBeDeletedIsReportedAndNeverShownAsCleared) {
    SaveData s = Campaign();
    s.violetCrystal = 777;
    WriteSave(s);
    Start();
    // save.json turns into a folder with something in it, which no delete removes.
    fs::remove(h->dataDir() / "save.json");
    fs::create_directories(h->dataDir() / "save.json" / "held");
    AskForReset();
    ASSERT_TRUE(h->Click("Canvas/ConfirmPanel/YesButton"));
    EXPECT_EQ(h->CountReports("[Custom Exception] ClearProgress: save.json could not be deleted"), 1)
        << Describe(h->crashReports());
    // Memory may be reset only after the file is gone. Otherwise the menu would show a fresh
    // campaign while the old progress was still on disk.
    EXPECT_EQ(save().violetCrystal, 777) << "the progress is kept";
    EXPECT_FALSE(Active("Canvas/NotificationPanel"));
    EXPECT_FALSE(Active("Canvas/ConfirmPanel"));
    // The cover has to go even though the reset failed, or it would stay over the menu.
    EXPECT_FALSE(Active("Canvas/CoverPanel"));
    EXPECT_TRUE(Active("Canvas/Difficulty"));
    EXPECT_EQ(h->CountEvents("ResetProgress"), 0);
}

// ---------------------------------------------------------------- the end and a new campaign

TEST_F(CampaignReset, AFinishedCampaignShowsTheEndingAtEveryFullSetUp) {
    UseResources();
    WriteSave(Finished());
    Start();
    ASSERT_TRUE(Active("Canvas/NotificationPanel"));
    EXPECT_TRUE(Active("Canvas/CoverPanel"));
    // The story, an empty line, the difficulty with its name, then the closing line, all in the
    // current language.
    const std::string ending = L("EndingStory") + "\n\n" + L("Difficulty") + " " + L("Hard") + "\n" + L("End");
    EXPECT_EQ(TextOf("Canvas/NotificationPanel/NotificationContent"), ending);
    EXPECT_EQ(LabelOf("Canvas/SettingsPanel/ClearProgress"), "New Campaign");
    ASSERT_TRUE(h->Click("Canvas/NotificationPanel/OkayButton"));
    EXPECT_FALSE(Active("Canvas/NotificationPanel"));
    EXPECT_FALSE(Active("Canvas/CoverPanel")) << "OK only closes it";
    EXPECT_FALSE(Active("Canvas/DifficultyPanel"));

    // The map shows the end: nothing can be chosen.
    Tap("Canvas/MenuPanel/StartBattle");
    for (int n = 1; n <= 21; ++n) EXPECT_FALSE(Interactable(kMap + StageId(n))) << n;

    // Back from a battle the ending opens again.
    h->LoadScene("Stage_1");
    // Loading the main scene again repeats its set-up, and that opens the ending, not only the
    // first start of the game.
    h->LoadScene("Main");
    h->Step();
    EXPECT_TRUE(Active("Canvas/NotificationPanel"));
    EXPECT_TRUE(h->crashReports().empty()) << Describe(h->crashReports());

    // An unknown difficulty leaves its name out of the ending.
    Make();
    WriteSave(Finished(5));
    Start();
    // 5 has no name, and the space before the name goes too: the line break follows the word
    // directly.
    EXPECT_EQ(TextOf("Canvas/NotificationPanel/NotificationContent"),
              L("EndingStory") + "\n\n" + L("Difficulty") + "\n" + L("End"));
}

TEST_F(CampaignReset, ANewCampaignArchivesTheFinishedOneUnderTheNextFreeNumberFirst) {
    const SaveData finished = Finished();
    WriteSave(finished);
    WriteRecord(1, Campaign());
    WriteRecord(2, Campaign());
    // With 1, 2 and 4 taken, the new record must fill the gap at 3, not follow the highest number
    // as 5.
    WriteRecord(4, Campaign());
    Start();
    Tap("Canvas/NotificationPanel/OkayButton");
    AskForReset();
    EXPECT_EQ(TextOf("Canvas/ConfirmPanel/ConfirmTitle"), "New Campaign");
    EXPECT_EQ(TextOf("Canvas/ConfirmPanel/ConfirmContent"), L("NewCampaignContent"));
    ASSERT_TRUE(h->Click("Canvas/ConfirmPanel/YesButton"));
    // A file that does not exist becomes empty text, which fails to parse, so the next assertion
    // catches both a missing and a broken record.
    auto archived = json::FromJson<SaveData>(h->ReadFile("cleared_3.json").value_or(""));
    ASSERT_TRUE(archived) << "the lowest free number";
    EXPECT_EQ(json::ToJson(*archived), json::ToJson(finished));
    EXPECT_FALSE(h->FileExists("save.json"));
    EXPECT_EQ(json::ToJson(save()), json::ToJson(SaveData{}));
    EXPECT_TRUE(Active("Canvas/NotificationPanel"));
    EXPECT_EQ(TextOf("Canvas/NotificationPanel/NotificationContent"), L("NewCampaignNotification"));
    EXPECT_EQ(LabelOf("Canvas/SettingsPanel/ClearProgress"), "Clear Progress");
    EXPECT_EQ(h->CountEvents("StartNewCampaign"), 1);
    EXPECT_FALSE(Active("Canvas/Difficulty"));

    // The button now asks to clear the new campaign's progress.
    ASSERT_TRUE(h->Click("Canvas/NotificationPanel/OkayButton"));
    ASSERT_TRUE(h->Click("Canvas/DifficultyPanel/Normal"));
    h->StepSeconds(0.6f);  // the settings panel is still sliding away
    Tap("Canvas/MenuPanel/Settings");
    ASSERT_TRUE(h->Click("Canvas/SettingsPanel/ClearProgress"));
    EXPECT_EQ(TextOf("Canvas/ConfirmPanel/ConfirmTitle"), "Clear Progress");
    EXPECT_TRUE(h->crashReports().empty()) << Describe(h->crashReports());
}

TEST_F(CampaignReset, ABlockedRecordWriteLosesNothingAndSaysNothingWasSaved) {
    WriteSave(Finished());
    Start();
    const auto before = h->ReadFile("save.json");
    ASSERT_TRUE(before);
    Tap("Canvas/NotificationPanel/OkayButton");
    AskForReset();
    {
        // Writes past 1000 bytes fail until the end of this block. The record must therefore be
        // written completely before save.json is deleted; in the other order the finished campaign
        // would be lost here.
        vf::testing::ScopedFileSizeLimit diskFull(1000);  // a save is larger
        ASSERT_TRUE(h->Click("Canvas/ConfirmPanel/YesButton"));
    }
    EXPECT_EQ(h->ReadFile("save.json"), before) << "save.json is byte for byte as it was";
    EXPECT_FALSE(h->FileExists("cleared_1.json"));
    ASSERT_EQ(h->CountReports("[Custom Exception]"), 1) << Describe(h->crashReports());
    // The save in memory is kept as well, so a later attempt still has the whole campaign to
    // archive.
    EXPECT_EQ(json::ToJson(save()), json::ToJson(Finished()));
    EXPECT_FALSE(Active("Canvas/ConfirmPanel"));
    EXPECT_FALSE(Active("Canvas/CoverPanel"));
    EXPECT_FALSE(Active("Canvas/NotificationPanel")) << "no notice that the campaign was saved";
    EXPECT_EQ(h->CountEvents("StartNewCampaign"), 0);
    EXPECT_EQ(LabelOf("Canvas/SettingsPanel/ClearProgress"), "New Campaign");

    // With room on the disk again, the same button archives it.
    ASSERT_TRUE(h->Click("Canvas/SettingsPanel/ClearProgress"));
    ASSERT_TRUE(h->Click("Canvas/ConfirmPanel/YesButton"));
    EXPECT_TRUE(h->FileExists("cleared_1.json"));
    EXPECT_FALSE(h->FileExists("save.json"));
}

TEST_F(CampaignReset, ACampaignWhoseSaveCannotBeDeletedIsArchivedOnce) {
    WriteSave(Finished());
    Start();
    Tap("Canvas/NotificationPanel/OkayButton");
    // save.json turns into a folder with something in it, which no delete removes.
    fs::remove(h->dataDir() / "save.json");
    fs::create_directories(h->dataDir() / "save.json" / "held");
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        // Each attempt archives different contents. Comparing a record with the save would
        // therefore not be enough to recognise the same campaign.
        save().upgrade_att = attempt;  // the campaign goes on between the attempts
        // Only the first attempt has to open the settings panel; it stays open after a failure.
        if (attempt == 1)
            AskForReset();
        else
            ASSERT_TRUE(h->Click("Canvas/SettingsPanel/ClearProgress"));
        ASSERT_TRUE(h->Click("Canvas/ConfirmPanel/YesButton"));
        // Reports add up over the run, so attempt 2 expects a total of 2.
        EXPECT_EQ(h->CountReports("[Custom Exception] StartNewCampaign: save.json could not be deleted"), attempt)
            << Describe(h->crashReports());
        // Archiving succeeds and only the delete fails, so record 1 already exists on the second
        // attempt. It has to be overwritten, not joined by a copy under the next free number.
        EXPECT_FALSE(h->FileExists("cleared_2.json")) << "a second record of the same campaign";
        ASSERT_EQ(gm().LoadClearedRecords().size(), 1u);
        EXPECT_EQ(gm().LoadClearedRecords()[0].upgrade_att, attempt) << "the record holds the campaign as it is";
        EXPECT_EQ(save().upgrade_att, attempt) << "the progress is kept";
        EXPECT_FALSE(Active("Canvas/NotificationPanel"));
        EXPECT_EQ(h->CountEvents("StartNewCampaign"), 0);
    }
    // Once the folder is gone the new campaign starts, still with the one record.
    fs::remove_all(h->dataDir() / "save.json");
    ASSERT_TRUE(h->Click("Canvas/SettingsPanel/ClearProgress"));
    ASSERT_TRUE(h->Click("Canvas/ConfirmPanel/YesButton"));
    EXPECT_EQ(h->CountEvents("StartNewCampaign"), 1);
    EXPECT_FALSE(h->FileExists("cleared_2.json"));
    ASSERT_EQ(gm().LoadClearedRecords().size(), 1u);
    EXPECT_EQ(gm().LoadClearedRecords()[0].upgrade_att, 2);
    EXPECT_EQ(json::ToJson(save()), json::ToJson(SaveData{}));
    // The next finished campaign is a campaign of its own.
    save() = Finished();
    gm().StartNewCampaign();
    EXPECT_TRUE(h->FileExists("cleared_2.json"));
}

TEST_F(CampaignReset, AFinishedCampaignWhoseSaveIsGoneIsArchivedAllTheSame) {
    WriteSave(Finished());
    Start();
    // The record is made from the save in memory, so it does not need the file, and having nothing
    // to delete is no failure.
    fs::remove(h->dataDir() / "save.json");  // a write that failed earlier, say
    Tap("Canvas/NotificationPanel/OkayButton");
    gm().OpenConfirmPanel("new_campaign");
    ASSERT_TRUE(h->Click("Canvas/ConfirmPanel/YesButton"));
    auto archived = json::FromJson<SaveData>(h->ReadFile("cleared_1.json").value_or(""));
    ASSERT_TRUE(archived);
    EXPECT_EQ(archived->violetCrystal, 4321);
    EXPECT_EQ(h->CountEvents("StartNewCampaign"), 1);
}

// ---------------------------------------------------------------- missing parts

TEST_F(CampaignReset, AMissingObjectStopsTheSetUpAtThatStepWithOneReport) {
    // Each case cuts one thing out of the canvas and names the report expected for it: an absent
    // object, a button without its label, an object without its component.
    const struct {
        const char* what;
        std::function<void(Json&)> edit;
        const char* report;
    } cases[] = {
        {"a menu button",
         [](Json& canvas) {
             auto& menu = Child(canvas, "MenuPanel")["children"];
             menu.erase(std::remove_if(menu.begin(), menu.end(), [](const Json& o) { return o["name"] == "Story"; }),
                        menu.end());
         },
         "[Custom Exception] InitializeUI: Canvas/MenuPanel/Story is missing"},
        {"a label",
         [](Json& canvas) { Child(Child(canvas, "ConfirmPanel")["children"], "YesButton").erase("children"); },
         "[Custom Exception] InitializeUI: Canvas/ConfirmPanel/YesButton has no text label"},
        {"a component",
         [](Json& canvas) { Child(canvas, "Difficulty")["components"] = Json::array(); },
         "[Custom Exception] InitializeUI: Canvas/Difficulty has no Image"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Called for each case, so that one case's edit does not carry over into the next.
        UseResources();
        res_->EditMainScene(c.edit);
        Start();
        h->Step(30);
        EXPECT_EQ(h->CountReports(c.report), 1) << Describe(h->crashReports());
        // One report in total after 30 frames shows that the set-up stopped at the first fault and
        // that nothing fails again frame after frame.
        EXPECT_EQ(h->crashReports().size(), 1u) << Describe(h->crashReports());
        EXPECT_FALSE(h->engine().quitRequested());
        EXPECT_TRUE(gm().saveData) << "the game goes on";
    }
}

TEST_F(CampaignReset, AMissingStageStopsTheMapBuildThereAndTheGameGoesOn) {
    UseResources();
    res_->EditMainScene([](Json& canvas) {
        Json& map = Child(canvas, "MapPanel");
        Json& scroll = Child(map["children"], "Scroll View");
        // The stage objects lie three levels below the scroll view, each level reached through its
        // first child.
        Json& stages = scroll["children"][0]["children"][0]["children"][0]["children"];
        Child(stages, "Stage_7").erase("children");
    });
    WriteSave(Campaign());
    Start();
    EXPECT_EQ(h->CountReports("Stage_7/Clear is missing"), 1) << Describe(h->crashReports());
    // Stages are added in order, and one counts only when its parts are found: Stage_1 to Stage_6
    // are in the list, Stage_7 and those after it are not.
    EXPECT_EQ(gm().Stages().size(), 6u) << "the stages before it";
    Tap("Canvas/MenuPanel/StartBattle");
    EXPECT_TRUE(Interactable(kMap + "Stage_1"));
    h->Step(10);
    EXPECT_FALSE(h->engine().quitRequested());
}

TEST_F(CampaignReset, MissingTemplatesAndSpritesAreReportedAtTheStepThatNeedsThem) {
    const struct {
        const char* resource;
        const char* report;
    } cases[] = {
        {"Prefabs/StoryContent_eng.json", "Prefabs/StoryContent_eng does not exist"},
        {"Prefabs/RecordsContentPrefab.json", "Prefabs/RecordsContentPrefab does not exist"},
        {"Sprites/UI/SoundOff.svg", "Sprites/UI/SoundOff does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resource);
        UseResources();
        // Has to come before Start, as the set-up loads these resources.
        res_->Remove(c.resource);
        Start();
        h->Step(5);
        EXPECT_EQ(h->CountReports(c.report), 1) << Describe(h->crashReports());
        // Counted by step as well, to show that the set-up reported nothing besides the removed
        // resource.
        EXPECT_EQ(h->CountReports("[Custom Exception] InitializeUI"), 1);
        EXPECT_FALSE(h->engine().quitRequested());
    }
}

}  // namespace
