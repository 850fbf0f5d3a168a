/*
 * Drives GameManager from the outside: a Harness boots the game, frames are stepped, and the
 * results are read back from the manager's members, the harness files, the preferences and the
 * crash reports. Resource changes, stored preferences and save files have to be in place before
 * StartMain, because the manager reads them in the first frame. The record tests skip the boot and
 * add the manager to a bare object, and the save format tests work on the JSON conversion alone.
 * GameManager::Instance is shared global state, so most tests check it before they use it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <unistd.h>

#include "GameManager.h"
#include "platform/EntryPoints.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "harness/Harness.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"

using namespace platform;
using vf::testing::Harness;
using vf::testing::HarnessOptions;

namespace fs = std::filesystem;
using SaveData = GameManager::SaveData;

namespace {

// A private copy of the game's resources, so a test can damage or remove a resource.
struct GameResources : vf::testing::GameResourceCopy {
    GameResources() : GameResourceCopy("gm") {}
};

// Only the directory path is taken from res, so the resource copy has to outlive the harness that
// loads from it. The tests get this by declaring the copy first, since locals are destroyed in
// reverse order.
HarnessOptions Options(SystemLanguage language = SystemLanguage::English, const GameResources* res = nullptr) {
    HarnessOptions o;
    o.language = language;
    if (res) o.resourcesDir = res->dir();
    return o;
}

// Boots "Main" and runs the first frame, in which the manager's start sequence runs.
void StartMain(Harness& h) {
    // A failed ASSERT returns from this helper only, not from the calling test. The frame is then
    // never stepped, which is why callers assert on GameManager::Instance before going on.
    ASSERT_TRUE(h.Boot("Main")) << h.bootError();
    h.Step();
}

// Counts the managers in the world instead of looking at Instance, which can name just one object
// and would not show a second copy.
int ManagerCount(Harness& h) {
    std::vector<GameManager*> all;
    h.engine().world().FindObjectsOfType(all, true);
    return int(all.size());
}

// Puts each report on its own indented line for a failure message; no reports give an empty
// string.
std::string Describe(const std::vector<CrashReport>& reports) {
    std::string s;
    for (const auto& r : reports) s += "\n  " + r.message;
    return s;
}

// A file that does not exist gives a default-constructed Json, so the parser is never handed
// missing text.
Json ReadJson(Harness& h, const std::string& name) {
    auto text = h.ReadFile(name);
    return text ? Json::parse(*text) : Json();
}

// ---------------------------------------------------------------- life and start-up

TEST(GameManagerStart, FirstRunChoosesLanguagesFromTheDeviceStoresThemAndWritesNoSave) {
    Harness h(Options(SystemLanguage::Spanish));
    StartMain(h);
    ASSERT_TRUE(GameManager::Instance);
    GameManager& gm = *GameManager::Instance;
    EXPECT_EQ(gm.GetLangCode(), "spa");
    // Read from the file, not from the preferences object, so the check covers what was really
    // written out.
    Json prefs = ReadJson(h, "prefs.json");
    EXPECT_EQ(prefs.value("langCode", ""), "spa");
    EXPECT_EQ(prefs.value("secondLangCode", ""), "eng");
    EXPECT_FALSE(h.FileExists("save.json")) << "a fresh save lives in memory until the first SaveProgress";
    ASSERT_TRUE(gm.saveData);
    // Comparing the JSON text covers every serialized member at once, with no need for an equality
    // operator on SaveData.
    EXPECT_EQ(json::ToJson(*gm.saveData), json::ToJson(SaveData{}));
    EXPECT_EQ(gm.GetLocalizedText("Yes"), "Sí");
    // The shipped table has one row for each of the thirteen unit names listed in the last test
    // here.
    EXPECT_EQ(gm.characters.size(), 13u);
    ASSERT_TRUE(gm.koreanFont && gm.globalFont);
    EXPECT_EQ(gm.koreanFont->family, "Noto Sans CJK KR");
    // One face for every language; the second asset sets it for the tighter spacing of the rule.
    EXPECT_EQ(gm.globalFont->family, "Noto Sans CJK KR");
    EXPECT_EQ(gm.globalFont->path, "Fonts/NotoSansCJKkr_Global");
    EXPECT_TRUE(h.crashReports().empty()) << Describe(h.crashReports());
    EXPECT_FALSE(h.engine().quitRequested());
}

TEST(GameManagerStart, LanguageChoiceFromDeviceAndStoredCodes) {
    // An empty optional means the preference is never set, which differs from storing an empty
    // string; the table has rows for both.
    struct Case {
        SystemLanguage device;
        std::optional<std::string> storedLang, storedSecond;
        std::string lang, second;
    };
    // The second language is English unless the first one is English, and then it is Spanish. A
    // stored pair counts only if both halves are valid: German with "eng" and "" drops the good
    // half too and ends as "ger"/"eng", and English with only "kor" stored as second ends as
    // "eng"/"spa".
    const Case cases[] = {
        {SystemLanguage::Korean, {}, {}, "kor", "eng"},
        {SystemLanguage::German, {}, {}, "ger", "eng"},
        {SystemLanguage::French, {}, {}, "fra", "eng"},
        {SystemLanguage::Italian, {}, {}, "ita", "eng"},
        {SystemLanguage::Spanish, {}, {}, "spa", "eng"},
        {SystemLanguage::English, {}, {}, "eng", "spa"},
        {SystemLanguage::Japanese, {}, {}, "eng", "spa"},
        {SystemLanguage::Unknown, {}, {}, "eng", "spa"},
        // A stored pair of official codes wins over the device, even an equal pair.
        {SystemLanguage::Korean, "ger", "fra", "ger", "fra"},
        {SystemLanguage::Korean, "ita", "ita", "ita", "ita"},
        // Anything else is chosen again from the device and stored.
        {SystemLanguage::German, "jpn", "eng", "ger", "eng"},
        {SystemLanguage::German, "eng", "", "ger", "eng"},
        {SystemLanguage::French, "ita", {}, "fra", "eng"},
        {SystemLanguage::English, {}, "kor", "eng", "spa"},
    };
    for (const auto& c : cases) {
        // An unset preference is shown as "-" and an empty one as nothing, so the two kinds of row
        // can be told apart in the output.
        SCOPED_TRACE(std::string(SystemLanguageName(c.device)) + " stored " + c.storedLang.value_or("-") + "/" +
                     c.storedSecond.value_or("-"));
        Harness h(Options(c.device));
        // Set between building the harness and the first frame, since the start sequence reads the
        // codes in that frame.
        if (c.storedLang) h.prefs().SetString("langCode", *c.storedLang);
        if (c.storedSecond) h.prefs().SetString("secondLangCode", *c.storedSecond);
        StartMain(h);
        ASSERT_TRUE(GameManager::Instance);
        EXPECT_EQ(GameManager::Instance->GetLangCode(), c.lang);
        EXPECT_EQ(h.prefs().GetString("langCode"), c.lang);
        EXPECT_EQ(h.prefs().GetString("secondLangCode"), c.second);
    }
}

TEST(GameManagerStart, AnExistingSaveIsReadAndLeftAsItWas) {
    Harness h;
    SaveData stored;
    stored.violetCrystal = 123;
    stored.clearedStages = {"Stage_1", "Stage_2"};
    stored.difficulty = 2;
    stored.difficulty_selected = true;
    // The same text serves as file content and as expected result, so a member lost or altered in
    // reading shows up as a difference.
    const std::string text = json::ToJson(stored);
    h.WriteFile("save.json", text);
    StartMain(h);
    ASSERT_TRUE(GameManager::Instance && GameManager::Instance->saveData);
    EXPECT_EQ(json::ToJson(*GameManager::Instance->saveData), text);
    EXPECT_EQ(h.ReadFile("save.json"), text);
    EXPECT_TRUE(h.crashReports().empty()) << Describe(h.crashReports());
}

TEST(GameManagerStart, BattleScenesAndReturnsToMainKeepExactlyOneManager) {
    GameResources res;
    Harness h(Options(SystemLanguage::English, &res));
    StartMain(h);
    // Kept as a raw pointer so that later checks compare identity: the very same manager has to
    // survive, not an equal replacement.
    GameManager* first = GameManager::Instance.get();
    ASSERT_TRUE(first);
    auto* music = h.Get<AudioSource>("SoundManager");
    ASSERT_TRUE(music);
    // The clips are compared by address further down, which relies on repeated loads of one path
    // giving the same object.
    const AudioClip* battleMusic = ResourceLoader::Load<AudioClip>("sound/bgm_battle");
    const AudioClip* mainMusic = ResourceLoader::Load<AudioClip>("sound/bgm_main");
    ASSERT_TRUE(battleMusic && mainMusic);

    // The second round starts from a main screen that was returned to, not booted, so managers
    // piling up over several visits would be noticed.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        h.LoadScene("Stage_1");
        music->clip = battleMusic;  // as the battle does
        h.StepSeconds(2.5f);
        // An ASSERT, because the checks after it say nothing about battle scenes unless the load
        // has finished by now.
        ASSERT_EQ(h.activeScene(), "Stage_1");
        EXPECT_EQ(GameManager::Instance.get(), first);
        EXPECT_EQ(ManagerCount(h), 1);
        EXPECT_EQ(music->clip, battleMusic) << "the hook leaves battle scenes alone";

        h.LoadScene("Main");
        h.StepSeconds(2.5f);
        EXPECT_EQ(GameManager::Instance.get(), first) << "the copy in the scene removes itself";
        EXPECT_EQ(ManagerCount(h), 1);
        EXPECT_EQ(music->clip, mainMusic) << "back on the main screen the main music is asked for";
    }
    EXPECT_EQ(first->GetLangCode(), "eng");
    EXPECT_TRUE(h.crashReports().empty()) << Describe(h.crashReports());
}

// ---------------------------------------------------------------- character table

TEST(GameManagerCharacters, LastRowOfAnIdWinsAndAMissingMemberIsZero) {
    GameResources res;
    // Three rows give two entries. The later "tank_sky" row replaces the earlier one, so att is 9
    // and not 1, while "robot_sky_fist" leaves out range_gr and price_violet to show the zero
    // defaults.
    res.Write("characters.json", R"({"characters": [
        {"id": "tank_sky", "stat": {"att": 1, "range": 2, "range_gr": 0.5, "price_violet": 10, "price_sky": 5}},
        {"id": "robot_sky_fist", "stat": {"att": 7, "range": 1.5, "price_sky": 20}},
        {"id": "tank_sky", "stat": {"att": 9, "range": 4, "range_gr": 0.25, "price_violet": 30, "price_sky": 15}}]})");
    Harness h(Options(SystemLanguage::English, &res));
    StartMain(h);
    ASSERT_TRUE(GameManager::Instance);
    const auto& table = GameManager::Instance->characters;
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table.at("tank_sky").att, 9);
    // Exact comparison works here because 0.25, like 1.5 below, has an exact binary form and loses
    // nothing on the way from text to float.
    EXPECT_EQ(table.at("tank_sky").range_gr, 0.25f);
    EXPECT_EQ(table.at("tank_sky").price_violet, 30);
    EXPECT_EQ(table.at("robot_sky_fist").range_gr, 0);
    EXPECT_EQ(table.at("robot_sky_fist").price_violet, 0);
    EXPECT_EQ(table.at("robot_sky_fist").range, 1.5f);
}

TEST(GameManagerCharacters, AMissingOrUnreadableTableStopsStartUpWithAFatalReport) {
    // In order: no resource at all, an empty file, JSON cut off in the middle, a member of the
    // wrong type, and a root that is not an object. They all have to end in the same fatal report.
    const std::optional<std::string> cases[] = {std::nullopt, "", "{\"characters\": [", "{\"characters\": 3}",
                                                 "[1, 2]"};
    for (const auto& content : cases) {
        SCOPED_TRACE(content ? "content '" + *content + "'" : "no resource");
        GameResources res;
        if (content)
            res.Write("characters.json", *content);
        else
            res.Remove("characters.json");
        Harness h(Options(SystemLanguage::English, &res));
        StartMain(h);
        // The manager asks the engine to quit and does not end the process, so the exit status,
        // the reports and the save can still be examined here.
        EXPECT_TRUE(h.engine().quitRequested());
        EXPECT_EQ(h.engine().exitStatus(), 1);
        ASSERT_EQ(h.CountReports("character table"), 1) << Describe(h.crashReports());
        // The fatal report has to be the last one; nothing may be reported after it.
        EXPECT_TRUE(h.crashReports().back().fatal);
        ASSERT_TRUE(GameManager::Instance);
        EXPECT_TRUE(GameManager::Instance->saveData) << "the save does not depend on the table and is read";
    }
}

// ---------------------------------------------------------------- saved progress

const char* const kSaveMembers[] = {
    "saveDataVersion", "violetCrystal", "skyCrystal", "clearedStages", "upgrade_att", "upgrade_def", "upgrade_hp",
    "upgrade_range", "upgrade_att_spd", "spent_skyCrystal", "spent_violetCrystal", "deployed_robot_purple_club",
    "deployed_robot_sky_fist", "deployed_robot_purple_rifle", "deployed_tank_purple", "deployed_tank_sky",
    "difficulty", "difficulty_selected", "lost_robot_purple_club", "lost_robot_sky_fist", "lost_robot_purple_rifle",
    "lost_tank_purple", "lost_tank_sky", "kills_robot_purple_club", "kills_robot_sky_fist",
    "kills_robot_purple_rifle", "kills_tank_purple", "kills_tank_sky", "cleared", "retry_count"};

TEST(GameManagerSaveData, ANewSaveHoldsThirtyMembersInOrderWithTheirDefaults) {
    Json j = Json::parse(json::ToJson(SaveData{}));
    // An ASSERT, because the loop below indexes kSaveMembers by position and would run past its
    // thirty names if the object held more.
    ASSERT_EQ(j.size(), 30u);
    size_t i = 0;
    // Compares by position, so it depends on the JSON object keeping the order in which members
    // were written. Moving a member in SaveData means moving its name in kSaveMembers as well.
    for (auto it = j.begin(); it != j.end(); ++it, ++i) EXPECT_EQ(it.key(), kSaveMembers[i]);
    EXPECT_EQ(j["saveDataVersion"], 1);
    EXPECT_EQ(j["violetCrystal"], 300);
    EXPECT_EQ(j["skyCrystal"], 200);
    EXPECT_EQ(j["clearedStages"], Json::array());
    EXPECT_EQ(j["difficulty_selected"], false);
    EXPECT_EQ(j["cleared"], "");
    // The only counter list that does not start at zero: twenty-one entries, each 3.
    EXPECT_EQ(j["retry_count"], Json(std::vector<int>(21, 3)));
    for (const char* counter : {"upgrade_att", "spent_skyCrystal", "deployed_tank_sky", "lost_tank_purple",
                                "kills_robot_sky_fist", "difficulty"})
        EXPECT_EQ(j[counter], 0) << counter;
}

TEST(GameManagerSaveData, ReadingMatchesMembersByNameAndKeepsDefaultsForMissingOnes) {
    // Only two members are given. skyCrystal has to come out as 200 and retry_count as twenty-one
    // threes, the values of a new SaveData, and not as zero or empty.
    auto missing = json::FromJson<SaveData>(R"({"violetCrystal": 5, "clearedStages": ["Stage_1"]})");
    ASSERT_TRUE(missing) << missing.error();
    EXPECT_EQ(missing->violetCrystal, 5);
    EXPECT_EQ(missing->skyCrystal, 200);
    EXPECT_EQ(missing->retry_count, std::vector<int32_t>(21, 3));

    auto extra = json::FromJson<SaveData>(R"({"unknownMember": {"deep": [1]}, "difficulty_selected": true})");
    ASSERT_TRUE(extra) << extra.error();
    EXPECT_TRUE(extra->difficulty_selected);

    SaveData full;
    // Values that differ from the defaults, so that a member read from the wrong place would
    // change the result.
    full.kills_tank_sky = 4;
    full.cleared = "2025-01-31";
    Json reversed = Json::object();
    Json forward = Json::parse(json::ToJson(full));
    // Writes the members back to front, with retry_count first and saveDataVersion last. A reader
    // that went by position would mix them up; one that goes by name gives the same save.
    for (auto it = forward.rbegin(); it != forward.rend(); ++it) reversed[it.key()] = it.value();
    auto reordered = json::FromJson<SaveData>(reversed.dump());
    ASSERT_TRUE(reordered);
    EXPECT_EQ(json::ToJson(*reordered), json::ToJson(full));
}

TEST(GameManagerSaveData, ADamagedSaveIsReportedMovedAsideAndReplacedByANewOne) {
    // Covers text that is no JSON (empty, blank, cut off), valid JSON with the wrong root (array,
    // string), and an object with a value of the wrong type, once directly and once inside an
    // array.
    const std::string cases[] = {"", "  \n", "{\"violetCrystal\": 5", "[1, 2]", "\"text\"",
                                 "{\"violetCrystal\": \"lots\"}", "{\"retry_count\": [1, \"x\"]}"};
    for (const auto& damaged : cases) {
        SCOPED_TRACE("save.json '" + damaged + "'");
        Harness h;
        h.WriteFile("save.json", damaged);
        // Takes the first number beforehand, so the damaged save has to go to the next free one,
        // save.json.damaged-2.
        h.WriteFile("save.json.damaged-1", "earlier");
        StartMain(h);
        ASSERT_TRUE(GameManager::Instance && GameManager::Instance->saveData);
        EXPECT_EQ(json::ToJson(*GameManager::Instance->saveData), json::ToJson(SaveData{}));
        EXPECT_FALSE(h.FileExists("save.json"));
        EXPECT_EQ(h.ReadFile("save.json.damaged-1"), "earlier") << "an earlier damaged file is never replaced";
        EXPECT_EQ(h.ReadFile("save.json.damaged-2"), damaged);
        ASSERT_EQ(h.crashReports().size(), 1u) << Describe(h.crashReports());
        // rfind with position 0 can match only at the start, so this tests for a prefix.
        EXPECT_EQ(h.crashReports()[0].message.rfind("[Custom Exception]", 0), 0u);
        EXPECT_FALSE(h.crashReports()[0].fatal);

        // Saving has to work again after the damaged file was moved: the replacement so far lives
        // only in memory, and this first SaveProgress creates save.json anew.
        GameManager::Instance->saveData->violetCrystal = 77;
        GameManager::Instance->SaveProgress();
        auto again = json::FromJson<SaveData>(h.ReadFile("save.json").value_or(""));
        ASSERT_TRUE(again);
        EXPECT_EQ(again->violetCrystal, 77);
    }
}

TEST(GameManagerSaveData, AFailedWriteIsReportedAndThePreviousFilesStayWhole) {
    Harness h;
    StartMain(h);
    ASSERT_TRUE(GameManager::Instance && GameManager::Instance->saveData);
    GameManager& gm = *GameManager::Instance;
    gm.saveData->violetCrystal = 1;
    gm.SaveProgress();
    // Holds the save with violetCrystal 1. After the failed write the file has to equal this text,
    // so neither the value 2 nor a shortened file may have taken its place.
    const auto before = h.ReadFile("save.json");
    ASSERT_TRUE(before);

    gm.saveData->violetCrystal = 2;
    {
        // The limit is far below the length of a serialized save, so both writes fail. It lasts
        // only for this block, and the checks below run without it.
        vf::testing::ScopedFileSizeLimit diskFull(16);
        gm.SaveProgress();
        gm.SaveNewRecords();
    }
    EXPECT_EQ(h.ReadFile("save.json"), before);
    EXPECT_FALSE(h.FileExists("cleared_1.json"));
    // Two reports, one from SaveProgress and one from SaveNewRecords; a failure in the first must
    // not keep the second from trying.
    EXPECT_EQ(h.CountReports("[Custom Exception] progress could not be written"), 2) << Describe(h.crashReports());
    // Further frames show that a failed write does not end the game later on either.
    h.Step(3);
    EXPECT_FALSE(h.engine().quitRequested());
}

// Records carry their file number in violetCrystal, so the list shows which files it read.
std::vector<int> Numbers(const std::vector<SaveData>& records) {
    std::vector<int> n;
    for (const auto& r : records) n.push_back(r.violetCrystal);
    return n;
}

TEST(GameManagerRecords, NumberingOfRecordFiles) {
    struct Case {
        std::vector<int> present;
        std::vector<int> listed;
        int archivedAs;
        std::vector<int> listedAfter;
    };
    // Listing starts at 1 and stops at the first missing number, and a new record takes the lowest
    // free number. With files 2 and 3 nothing is listed, the record becomes 1, and then all three
    // appear. With 1, 2 and 4 the record fills 3, which also brings 4 back into the list.
    const Case cases[] = {
        {{}, {}, 1, {1}},
        {{1, 2}, {1, 2}, 3, {1, 2, 3}},
        {{2, 3}, {}, 1, {1, 2, 3}},
        {{1, 2, 4}, {1, 2}, 3, {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("case with " + std::to_string(c.present.size()) + " files, archived as " +
                     std::to_string(c.archivedAs));
        Harness h;
        for (int n : c.present) {
            SaveData r;
            r.violetCrystal = n;
            h.WriteFile("cleared_" + std::to_string(n) + ".json", json::ToJson(r));
        }
        // No scene is booted and no frame is stepped, so the start sequence does not run and the
        // test supplies saveData itself.
        auto* gm = Object::Create("GameManager")->AddComponent<GameManager>();
        gm->saveData = std::make_unique<SaveData>();
        // Gives the new record the number its file is expected to get, so the listing shows it in
        // its place.
        gm->saveData->violetCrystal = c.archivedAs;
        EXPECT_EQ(Numbers(gm->LoadClearedRecords()), c.listed);
        gm->SaveNewRecords();
        EXPECT_TRUE(h.FileExists("cleared_" + std::to_string(c.archivedAs) + ".json"));
        EXPECT_EQ(Numbers(gm->LoadClearedRecords()), c.listedAfter);
        EXPECT_TRUE(h.crashReports().empty()) << Describe(h.crashReports());
    }
}

TEST(GameManagerRecords, AnUnreadableRecordIsReportedLeftInPlaceAndSkipped) {
    Harness h;
    for (int n : {1, 3}) {
        SaveData r;
        r.violetCrystal = n;
        h.WriteFile("cleared_" + std::to_string(n) + ".json", json::ToJson(r));
    }
    // The file exists but cannot be parsed. Unlike a missing number it does not end the listing,
    // so record 3 is still found after it.
    h.WriteFile("cleared_2.json", "{\"violetCrystal\": ");
    auto* gm = Object::Create("GameManager")->AddComponent<GameManager>();
    gm->saveData = std::make_unique<SaveData>();
    gm->saveData->violetCrystal = 4;
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas
    // into further macro arguments.
    EXPECT_EQ(Numbers(gm->LoadClearedRecords()), (std::vector<int>{1, 3}));
    // Counted before the second listing below, which comes across the same damaged file again.
    EXPECT_EQ(h.CountReports("[Custom Exception] record cleared_2.json"), 1) << Describe(h.crashReports());
    EXPECT_EQ(h.ReadFile("cleared_2.json"), "{\"violetCrystal\": ");
    // Number 2 still counts as taken although its content is unreadable, so the new record goes to
    // cleared_4.json and the damaged file is not overwritten.
    gm->SaveNewRecords();
    EXPECT_EQ(Numbers(gm->LoadClearedRecords()), (std::vector<int>{1, 3, 4}));
}

// ---------------------------------------------------------------- languages, texts and fonts

TEST(GameManagerLanguages, LookupShowsMissingKeysInBracketsAndTheLastDuplicateWins) {
    GameResources res;
    // "Twice" appears before and after another key, so the later value has to win even when the
    // duplicates are not neighbours.
    res.Write("Languages/eng.json", R"({"items": [{"key": "Twice", "value": "first"}, {"key": "Yes", "value": "Yes"},
                                               {"key": "Twice", "value": "second"}]})");
    Harness h(Options(SystemLanguage::English, &res));
    StartMain(h);
    GameManager& gm = *GameManager::Instance;
    EXPECT_EQ(gm.GetLocalizedText("Twice"), "second");
    EXPECT_EQ(gm.GetLocalizedText("NoSuchKey"), "[NoSuchKey]");
    EXPECT_EQ(gm.GetLocalizedText("yes"), "[yes]") << "keys are case-sensitive";
    EXPECT_EQ(h.CountReports(""), 0);
}

TEST(GameManagerLanguages, ChangeLanguageSwapsTheCodesLoadsTheTextsAndStoresBoth) {
    Harness h(Options(SystemLanguage::Korean));
    StartMain(h);
    GameManager& gm = *GameManager::Instance;
    // The pair starts as "kor"/"eng", becomes "eng"/"kor" after the first change, and is back at
    // the start after the second.
    ASSERT_EQ(gm.GetLangCode(), "kor");
    gm.ChangeLanguage();
    EXPECT_EQ(gm.GetLangCode(), "eng");
    EXPECT_EQ(gm.GetLocalizedText("ExitGameButton"), "Exit Game");
    Json prefs = ReadJson(h, "prefs.json");
    EXPECT_EQ(prefs.value("langCode", ""), "eng");
    EXPECT_EQ(prefs.value("secondLangCode", ""), "kor");
    gm.ChangeLanguage();
    EXPECT_EQ(gm.GetLangCode(), "kor");
    EXPECT_TRUE(h.crashReports().empty()) << Describe(h.crashReports());
}

TEST(GameManagerLanguages, AMissingOrInvalidLanguageKeepsTheTextsInUse) {
    // As with the character table, from a missing file through cut-off JSON to wrong types; the
    // last case has a valid outline and fails only inside an item.
    const std::optional<std::string> cases[] = {std::nullopt, "", "{\"items\": [", "[1]", "{\"items\": 5}",
                                                 "{\"items\": [{\"key\": 1}]}"};
    for (const auto& content : cases) {
        SCOPED_TRACE(content ? "content '" + *content + "'" : "no resource");
        GameResources res;
        if (content)
            res.Write("Languages/fra.json", *content);
        else
            res.Remove("Languages/fra.json");
        Harness h(Options(SystemLanguage::English, &res));
        // Both codes are stored so that French is the second language. An English device alone
        // would pair "eng" with "spa", and the altered French file would never be asked for.
        h.prefs().SetString("langCode", "eng");
        h.prefs().SetString("secondLangCode", "fra");
        StartMain(h);
        GameManager& gm = *GameManager::Instance;
        gm.ChangeLanguage();
        // The English text still being there shows that the old table is replaced only after the
        // new one has been read successfully.
        EXPECT_EQ(gm.GetLocalizedText("ExitGameButton"), "Exit Game");
        EXPECT_EQ(gm.GetLangCode(), "fra") << "the codes are switched and stored all the same";
        EXPECT_EQ(ReadJson(h, "prefs.json").value("langCode", ""), "fra");
        ASSERT_EQ(h.crashReports().size(), 1u) << Describe(h.crashReports());
        const std::string& message = h.crashReports()[0].message;
        EXPECT_EQ(message.rfind("[Custom Exception] Languages/fra", 0), 0u) << message;
        // Only a removed resource has a path to report as missing; the other cases fail on their
        // content.
        if (!content) {
            EXPECT_NE(message.find("resources/Languages/fra.json does not exist"), std::string::npos) << message;
        }
    }
}

TEST(GameManagerLanguages, FontRuleReachesInactiveTexts) {
    Harness h;
    // Starting in French puts the globalFont rule in force, and the stored second code makes the
    // later ChangeLanguage land on English, which uses koreanFont.
    h.prefs().SetString("langCode", "fra");
    h.prefs().SetString("secondLangCode", "eng");
    StartMain(h);
    GameManager& gm = *GameManager::Instance;
    Object* panel = Object::Create("Panel", &h.Find("Canvas")->transform());
    Object* row = Object::Create("Row", &panel->transform());
    Text* own = panel->AddComponent<Text>();
    Text* nested = row->AddComponent<Text>();
    // Created without a parent, so it lies outside both the canvas and the panel. The scene-wide
    // change has to reach it, the object-wide one must not.
    Text* elsewhere = Object::Create("Loose")->AddComponent<Text>();
    // Starts with the other font and a spacing of 12, so the French rule has something visible to
    // overwrite.
    own->font = gm.koreanFont;
    own->characterSpacing = 12;
    // Makes both own and nested inactive, the second through its parent. The panel stays inactive
    // for the rest of the test, so both font methods are tried on hidden texts.
    panel->SetActive(false);

    gm.ChangeFontsInScene();
    for (Text* t : {own, nested, elsewhere}) {
        EXPECT_EQ(t->font, gm.globalFont);
        EXPECT_EQ(t->lineSpacing, -50);
        EXPECT_EQ(t->characterSpacing, -5);
    }

    gm.ChangeLanguage();  // to "eng"; the language update gives the whole scene the new rule
    ASSERT_EQ(gm.GetLangCode(), "eng");
    EXPECT_EQ(elsewhere->font, gm.koreanFont);
    // Sets the wrong font on all three again. Without this they would already have koreanFont from
    // the language change, and the checks after ChangeFontsInObject would pass even if it did
    // nothing.
    for (Text* t : {own, nested, elsewhere}) t->font = gm.globalFont;
    gm.ChangeFontsInObject(panel);
    for (Text* t : {own, nested}) {
        EXPECT_EQ(t->font, gm.koreanFont);
        EXPECT_EQ(t->lineSpacing, 0);
        EXPECT_EQ(t->characterSpacing, 0);
    }
    EXPECT_EQ(elsewhere->font, gm.globalFont) << "only the object and its descendants";
}

// Every key the game asks for, in code or data, has a text in every language.
TEST(GameManagerLanguages, EveryKeyInUseExistsInAllSixLanguages) {
    // Listed by hand because the source scan below finds only keys written as literals in the
    // call; keys that come from data or variables have to be added here.
    std::set<std::string> keys = {
        "HP", "Attack", "Defense", "Range", "Cooldown", "DeployButton", "AdvanceButton", "RetreatButton", "Yes", "No",
        "Cost", "Spent", "Earned", "HomeButton", "RewardedAdButton", "DragInstruction", "Victory", "Defeat",
        "RetreatContent", "StartBattleButton", "StoryButton", "RecordsButton", "SettingsButton", "UpgradesButton",
        "CloseButton", "UpgradeButton", "NewCampaign", "ClearProgressButton", "OkayButton", "ExitGameButton",
        "SecondLanguage", "Easy", "Normal", "Hard", "SelectDifficulty", "PrivacySettingsButton", "ClearedStages",
        "EndingStory", "Difficulty", "End", "ClearProgressContent", "ChangeLanguageContent", "NewCampaignContent",
        "UpgradeHPConfirm", "UpgradeAttackConfirm", "UpgradeDefenseConfirm", "UpgradeRangeConfirm",
        "UpgradeCooldownConfirm", "ClearProgressNotification", "NewCampaignNotification", "Clear", "Cleared",
        "InProgress", "SpentCrystals", "Deployed", "Lost", "Kills",
        // the units' displayed names
        "robot_purple_club", "robot_sky_fist", "robot_purple_rifle", "tank_purple", "tank_sky", "turtle_sword",
        "turtle_sniper", "turtle_general", "turtle_king", "rhino_small", "rhino_small_armor", "rhino_big_armor",
        "rhino_big_rifle"};
    const fs::path resources = VF_TEST_RESOURCES;
    // Captures the quoted text of a GetLocalizedText call and allows white space, line breaks
    // included, around it. A call with a variable or a joined string does not match.
    const std::regex literal(R"re(GetLocalizedText\(\s*"([^"]+)"\s*\))re");
    // Looks for the scripts beside the resource directory and does not go into subdirectories.
    for (const auto& entry : fs::directory_iterator(resources.parent_path() / "Assets" / "Scripts")) {
        if (entry.path().extension() != ".cpp") continue;
        // A source file that cannot be read counts as empty and adds no keys.
        std::string code = files::ReadAll(entry.path()).valueOr("");
        for (std::sregex_iterator it(code.begin(), code.end(), literal), end; it != end; ++it) keys.insert((*it)[1]);
    }
    for (const char* code : {"kor", "eng", "ger", "spa", "fra", "ita"}) {
        // A missing language file is read as empty text, which is not valid JSON, so it fails at
        // the ASSERT below with its code in the message.
        auto data = json::FromJson<GameManager::LocalizationData>(
            files::ReadAll(resources / "Languages" / (std::string(code) + ".json")).valueOr(""));
        ASSERT_TRUE(data) << code << ": " << data.error();
        // A key with an empty text is left out and so counts as missing.
        std::set<std::string> present;
        for (const auto& item : data->items)
            if (!item.value.empty()) present.insert(item.key);
        // EXPECT rather than ASSERT, so one run names every missing key in every language.
        for (const auto& key : keys) EXPECT_TRUE(present.count(key)) << code << " lacks " << key;
    }
}

}  // namespace
