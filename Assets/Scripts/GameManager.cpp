/*
 * Keeps the player's progress, the character table and the localized texts in one manager that
 * outlives scene changes, and runs the main screen on top of them. Start chooses the language,
 * loads texts and table, reads the save and then builds the interface; a later load of the scene
 * "Main" builds it again, because the widgets belong to the scene. Clicks are bound to methods
 * that change saveData, write it to disk and refresh the visible numbers. Panels move by slides
 * that mirror or reset their anchored position, so a panel's position is also its open or closed
 * state. The screen methods need saveData and the widget references in place, and a missing widget
 * or resource is thrown as MissingPart, which ends the step that needed it.
 */
#include "GameManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <typeindex>

#include "IAPManager.h"
#include "PulseBase.h"
#include "SoundManager.h"
#include "platform/EntryPoints.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"
#include "platform/io/Preferences.h"
#include "platform/io/Resources.h"
#include "platform/io/Template.h"
#include "platform/log/Analytics.h"
#include "platform/log/CrashReporter.h"
#include "platform/core/CustomException.h"
#include "platform/ui/InterfaceKit.h"
#include "platform/ui/ScrollRect.h"

using namespace platform;

platform::Ref<GameManager> GameManager::Instance;

namespace {

// The fonts are registered as named fields instead of being loaded by path as the sprites are.
// ApplyFontRule chooses between the two by language.
const ComponentType<GameManager> kGameManagerType("GameManager", [](auto& t) {
    t.Field("koreanFont", &GameManager::koreanFont);
    t.Field("globalFont", &GameManager::globalFont);
});

// Number 3 gives cleared_3.json in the persistent data folder. Numbering starts at 1, and both
// SaveNewRecords and LoadClearedRecords count up from there, so a change to the pattern makes
// existing records invisible to both.
std::filesystem::path RecordPath(int number) {
    return Application::persistentDataPath() / ("cleared_" + std::to_string(number) + ".json");
}

// Writes one SaveData as a whole file; a failure is reported and the previous file stays whole.
bool WriteSaveData(const GameManager::SaveData& data, const std::filesystem::path& path) {
    std::string text = json::ToJson(data);
    // Never write what the next start would refuse to read: a save that large (only a
    // hostile file can make one) is written without indentation.
    if (text.size() > files::kMaxDataFileBytes) text = json::ToJson(data, false);
    // The text is handed over complete, so a failure part-way cannot leave a half-written save
    // under the real name. The caller gets false and decides what to do; the data in memory is
    // unchanged either way.
    Status written = files::WriteAllAtomic(path, text);
    if (written) return true;
    ReportCustomException("progress could not be written", written.error());
    return false;
}

// Parses a save or record file; none (with why) when it is not a SaveData object.
std::optional<GameManager::SaveData> ReadSaveData(const std::filesystem::path& path, std::string& why) {
    // The read is capped at the same limit that WriteSaveData compares its text with. Raising one
    // limit without the other would let the game write a save that it then refuses to load.
    auto text = files::ReadAll(path, files::kMaxDataFileBytes);
    if (!text) {
        why = text.error();
        return std::nullopt;
    }
    auto parsed = json::FromJson<GameManager::SaveData>(*text);
    if (!parsed) {
        // An empty text is signalled through notFound rather than as a parse error, so it gets its
        // own wording in the report.
        why = parsed.notFound() ? std::string("the file is empty") : parsed.error();
        return std::nullopt;
    }
    return std::move(*parsed);
}

}  // namespace

// ---------------------------------------------------------------- life and start-up

void GameManager::Awake() {
    // Every return to the main scene brings a copy of the manager; the live one stays.
    KeepSingleInstance(Instance, *this);
}

// One step of the start sequence. Whatever goes wrong in it is reported, and the steps that
// do not depend on it still run.
template <class F>
static bool StartStep(const char* name, F&& step, bool fatal = false) {
    // Guard hands the handler the failure text, which may be null, hence the fallback to an empty
    // string. The result tells whether the step ran through; Start uses it to notice that
    // LoadCharacters was cut short by an exception.
    return Guard(step, [&](const char* why) {
        ReportCustomException(std::string("start-up step ") + name + " failed", why ? why : "", fatal);
    });
}

// The order is a chain of dependencies: LoadLanguage needs the code that ChooseLanguages sets, and
// InitializeUI needs the texts and the save. The steps are guarded one by one, so a broken
// language file, for instance, does not keep the save from being read.
void GameManager::Start() {
    StartStep("ChooseLanguages", [&] { ChooseLanguages(); });

    // Registered after the first main scene was loaded, so the hook sees only later loads.
    Ref<GameManager> self = this;
    // The hook outlives this call, so it holds a Ref instead of a bare pointer: if the manager is
    // gone when a scene loads, get() yields null and nothing is called.
    SceneManager::AddSceneLoaded([self](const Scene& scene, LoadSceneMode mode) {
        if (GameManager* gm = self.get()) gm->OnSceneLoaded(scene, mode);
    });

    StartStep("LoadLanguage", [&] { LoadLanguage(langCode); });
    // LoadCharacters deals with an unreadable table itself and sets startUpFailed_. This branch
    // covers an exception escaping from it before that flag was set, so the quit is not requested
    // a second time.
    if (!StartStep("LoadCharacters", [&] { LoadCharacters(); }, true) && !startUpFailed_) {
        engine().RequestQuit(1);
        startUpFailed_ = true;
    }
    // The save does not depend on the table, and is read even when the run is about to end.
    StartStep("ReadSaveFile", [&] { ReadSaveFile(); });
    // ReadSaveFile may have thrown before it assigned anything. Much of the later code
    // dereferences saveData without a check, so a default object has to stand here.
    if (!saveData) saveData = std::make_unique<SaveData>();
    // The main screen needs the table; without it the run is ending (LoadCharacters).
    if (startUpFailed_) return;
    StartStep("InitializeUI", [&] { InitializeUI(false); });
    // difficulty_selected is stored in the save by SelectDifficulty, so the question comes up for
    // a new save, including the default one that replaces a damaged file, and not again after an
    // answer has been saved. It opens after InitializeUI because that is what finds the panel.
    if (!saveData->difficulty_selected) StartStep("OpenDifficultyPanel", [&] { OpenDifficultyPanel(); });
}

// Stage scenes load through the same hook and are ignored, since the widgets looked up here exist
// on the main screen. Passing false asks for the full set-up: the map panel, the button lists and
// the stage table all have to be made for the newly loaded objects.
void GameManager::OnSceneLoaded(const Scene& scene, LoadSceneMode) {
    if (scene.name() != "Main") return;
    InitializeUI(false);
    if (SoundManager::Instance) SoundManager::Instance->PlayBGM("bgm_main");
}

// ---------------------------------------------------------------- saved progress

std::string GameManager::SavePath() { return (Application::persistentDataPath() / "save.json").string(); }

// Leaves saveData filled in all three outcomes: no file gives defaults, a readable file gives its
// contents, and an unreadable one gives defaults after the file has been moved aside if possible.
// Nothing is written to save.json here.
void GameManager::ReadSaveFile() {
    // The remembered record number belongs to the campaign that was in memory before. Carrying it
    // over would let ArchiveCampaign overwrite that campaign's record with the one being loaded
    // now.
    archivedRecord_ = 0;
    const std::filesystem::path path = SavePath();
    // Anything under the name counts (a folder or a pipe too): it is read, or moved aside.
    if (!files::NameTaken(path)) {
        saveData = std::make_unique<SaveData>();
        return;
    }
    std::string why;
    if (auto data = ReadSaveData(path, why)) {
        saveData = std::make_unique<SaveData>(std::move(*data));
        return;
    }
    // A damaged save is kept for inspection under a name that never replaces an earlier one,
    // and the player starts over rather than being locked out.
    saveData = std::make_unique<SaveData>();
    if (auto aside = files::MoveAside(path, "damaged"))
        ReportCustomException("save.json cannot be read and is kept as " + aside->filename().string(), why);
    else
        ReportCustomException("save.json cannot be read, could not be moved aside, and will be replaced by the "
                              "next save", why);
}

// Returns nothing on purpose to its callers: a failed write is reported inside WriteSaveData and
// play goes on with the progress in memory, which the next call tries to write again. Without
// saveData the call does nothing.
void GameManager::SaveProgress() {
    if (!saveData) return;
    WriteSaveData(*saveData, SavePath());
}

bool GameManager::SaveNewRecords() {
    if (!saveData) return false;
    // A number is taken by anything under its name, readable or not, so a record is never
    // written over something that is there.
    int n = 0;
    // Finds the lowest free number. n is raised before the test, so counting starts at 1: with
    // cleared_1.json and cleared_2.json on disk the loop ends with n = 3.
    do {
        ++n;
    } while (files::NameTaken(RecordPath(n)));
    if (!WriteSaveData(*saveData, RecordPath(n))) return false;
    // Set after the write has succeeded, so that ArchiveCampaign does not mistake a failed attempt
    // for an existing record.
    archivedRecord_ = n;
    return true;
}

std::vector<GameManager::SaveData> GameManager::LoadClearedRecords() {
    std::vector<SaveData> records;
    // The walk ends at the first free number, so the numbering has to stay without gaps: with
    // records 1, 2 and 4 on disk, the list holds 1 and 2. The files are read anew at each call.
    for (int n = 1; files::NameTaken(RecordPath(n)); ++n) {
        std::string why;
        if (auto data = ReadSaveData(RecordPath(n), why)) {
            records.push_back(std::move(*data));
        } else {
            // Left in place: the number stays taken, and the other records still show.
            ReportCustomException("record " + RecordPath(n).filename().string() + " cannot be read", why);
        }
    }
    return records;
}

// ---------------------------------------------------------------- character table

void GameManager::LoadCharacters() {
    // A missing resource, an empty text and malformed content all end up as a reason in why and
    // share one failure path below. The table is filled only once the whole text has been parsed,
    // so it is not left half loaded by a bad file.
    auto asset = ResourceLoader::TryLoad<TextAsset>("characters");
    std::string why;
    std::optional<CharacterDatabase> database;
    if (!asset) {
        why = asset.error();
    } else {
        auto parsed = json::FromJson<CharacterDatabase>(asset->text);
        if (parsed)
            database = std::move(*parsed);
        else
            why = parsed.notFound() ? "the resource is empty" : parsed.error();
    }
    if (!database) {
        // Every unit needs its row: without the table there is no game to run. The crash
        // reporter also prints the message on standard error.
        engine().RequestQuit(1);
        // Start reads this flag and returns before InitializeUI, since the quit has been requested
        // but the current call still runs on.
        startUpFailed_ = true;
        ReportCustomException("the character table (resources/characters.json) cannot be read", why, true);
        return;
    }
    // Rows are stored by id with plain assignment, so if an id appears twice the later row
    // replaces the earlier one.
    for (auto& entry : database->characters) characters[entry.id] = entry.stat;
}

// ---------------------------------------------------------------- languages, texts and fonts

bool GameManager::IsOfficial(const std::string& code) const {
    // Stored codes pass through this check before they become part of a resource path, both for
    // the language file and for the story template. A new language therefore has to be in
    // officialLangCodeList before a stored choice of it is accepted.
    for (const auto& c : officialLangCodeList)
        if (c == code) return true;
    return false;
}

void GameManager::ChooseLanguages() {
    // The stored pair is taken whole or not at all. If one key is missing, or one of the codes is
    // not official, both are chosen again from the system language and the stored pair is
    // overwritten.
    if (Prefs::HasKey("langCode") && Prefs::HasKey("secondLangCode")) {
        std::string stored = Prefs::GetString("langCode");
        std::string storedSecond = Prefs::GetString("secondLangCode");
        if (IsOfficial(stored) && IsOfficial(storedSecond)) {
            langCode = stored;
            secondLangCode = storedSecond;
            return;
        }
    }
    // The second code is the language that ChangeLanguage swaps to, so it has to differ from the
    // first. That is why the default, English, is paired with Spanish while the others are paired
    // with English.
    switch (Application::systemLanguage()) {
        case SystemLanguage::Korean: langCode = "kor", secondLangCode = "eng"; break;
        case SystemLanguage::German: langCode = "ger", secondLangCode = "eng"; break;
        case SystemLanguage::French: langCode = "fra", secondLangCode = "eng"; break;
        case SystemLanguage::Italian: langCode = "ita", secondLangCode = "eng"; break;
        case SystemLanguage::Spanish: langCode = "spa", secondLangCode = "eng"; break;
        default: langCode = "eng", secondLangCode = "spa"; break;
    }
    // Stored at once, so the next start takes the early return above and a later change of the
    // system language no longer affects the game.
    SaveLanguage();
}

// Both codes go out together because ChooseLanguages rejects one without the other. Call it after
// langCode and secondLangCode have both been updated.
void GameManager::SaveLanguage() {
    Prefs::SetString("langCode", langCode);
    Prefs::SetString("secondLangCode", secondLangCode);
    Prefs::Save();
}

void GameManager::LoadLanguage(const std::string& code) {
    // A language that is missing, refused or broken leaves the texts in use as they are.
    const std::string path = "Languages/" + code;
    auto asset = ResourceLoader::TryLoad<TextAsset>(path);
    if (!asset) {
        ReportCustomException(path + " cannot be loaded", asset.error());
        return;
    }
    auto parsed = json::FromJson<LocalizationData>(asset->text);
    if (!parsed) {
        ReportCustomException(path + " is not a language file (" + engine().resources().DisplayPath(asset->file) + ")",
                              parsed.notFound() ? std::string("it is empty") : parsed.error());
        return;
    }
    // The old texts are dropped only after the new file has been parsed. Clearing first would
    // leave the screen without texts on a bad file; not clearing at all would let keys absent from
    // the new language show the previous one. For a repeated key the last value stays.
    localizedText.clear();
    for (auto& item : parsed->items) localizedText[item.key] = std::move(item.value);
}

// An unknown key comes back in square brackets, for example [HP], so a gap in a language file
// shows on screen instead of leaving a blank. It uses find because operator[] would insert the
// missing key and cannot be called on a const map.
std::string GameManager::GetLocalizedText(const std::string& key) const {
    auto it = localizedText.find(key);
    return it != localizedText.end() ? it->second : "[" + key + "]";
}

void GameManager::ChangeLanguage() {
    if (SoundManager::Instance) SoundManager::Instance->PlayUISound("click");
    // Swapping makes the change reversible: kor with eng becomes eng with kor, and a second call
    // restores the first state. The texts must be loaded before InitializeUI, which copies them
    // into the widgets. Passing true keeps the panels where they are, so the player stays in the
    // settings.
    std::swap(langCode, secondLangCode);
    LoadLanguage(langCode);
    InitializeUI(true);
    SaveLanguage();
    CloseConfirmPanel();
}

// koreanFont serves Korean and English; the other languages use globalFont with tighter spacing.
// Both spacings are overwritten on each call, so an adjustment for a single label has to be made
// after this has run, as InitializeUI and MakeRecords do.
void GameManager::ApplyFontRule(Text& text) const {
    const bool hangulFont = langCode == "kor" || langCode == "eng";
    const Font* font = hangulFont ? koreanFont : globalFont;
    if (text.font != font) text.font = font;
    text.lineSpacing = hangulFont ? 0.0f : -50.0f;
    text.characterSpacing = hangulFont ? 0.0f : -5.0f;
}

// Reaches the texts that exist at the moment of the call. Objects built later need
// ChangeFontsInObject, which is how the record rows get their font.
void GameManager::ChangeFontsInScene() {
    std::vector<Text*> texts;
    engine().world().FindObjectsOfType<Text>(texts, true);
    for (Text* t : texts) ApplyFontRule(*t);
}

void GameManager::ChangeFontsInObject(Object* obj) {
    if (!obj) return;
    std::vector<Text*> texts;
    obj->GetComponentsInChildren<Text>(texts, true);
    for (Text* t : texts) ApplyFontRule(*t);
}

// ---------------------------------------------------------------- main screen

namespace {

// Turns a failed load into a MissingPart exception, so callers can use the result without a null
// check. They keep its address, for instance in SoundOnImage, so the reference must refer to the
// loaded asset itself and not to a copy.
template <class T>
const T& NeedResource(const std::string& path) {
    auto asset = ResourceLoader::TryLoad<T>(path);
    if (!asset) throw MissingPart("resource " + path + " " + PartFailure(asset));
    return **asset;
}

// Without a sound manager the click is silently skipped, so the screen also works in a run that
// has none.
void PlayClick() {
    if (SoundManager::Instance) SoundManager::Instance->PlayUISound("click");
}

// Accepts a reference whose object is unset or gone and does nothing then, unlike the direct
// member access used for widgets elsewhere.
void SetActive(const Ref<Object>& o, bool on) {
    if (Object* obj = o.get()) obj->SetActive(on);
}

bool Contains(const std::vector<std::string>& list, std::string_view id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// The index is saveData->difficulty: 0, 1 or 2. kDifficultySprites and the event names in
// SelectDifficulty follow the same order, and the names double as localization keys. The value
// comes from a file, so check its range before indexing.
const char* const kDifficultyNames[] = {"Easy", "Normal", "Hard"};
const char* const kDifficultySprites[] = {"Sprites/UI/ui_button_yeondu", "Sprites/UI/ui_button_blue",
                                          "Sprites/UI/ui_button_red"};

// StageId(1) gives Stage_1. The same string is the name of the stage's button on the map, the name
// of its scene and its entry in clearedStages, so changing the pattern would break existing saves
// as well as the scene lookups.
std::string StageId(int n) { return "Stage_" + std::to_string(n); }
// Clearing it finishes the campaign.
const std::string kLastStage = StageId(stages::kStageCount);

}  // namespace

// Looks for the last stage's id and not at the number of entries, so the length of the list has no
// influence. Without a save the answer is false.
bool GameManager::FinishedCampaign() const { return saveData && Contains(saveData->clearedStages, kLastStage); }

// Starts the routine on the manager rather than on the moving panel.
void GameManager::StartSlide(Routine routine) { StartCoroutine(std::move(routine)); }

// The steps depend on each other: fonts come first because they reset the spacing, FindInterface
// must fill the references before anything dereferences them, and labels, handlers and numbers
// follow. An exception skips the rest of the block. With language_update set, the work stops
// before the layout and the stage table.
void GameManager::InitializeUI(bool language_update) {
    if (!saveData) return;  // the start-up stopped before the save was read
    RunStep("InitializeUI", [&] {
        ChangeFontsInScene();
        FindInterface(language_update);
        SetLabels();

        // The sound switch shows the stored state; anything but 0 or 1 leaves the icon alone.
        const int sound = Prefs::GetInt("sound", 0);
        if (sound == 1) {
            SoundImage->sprite = SoundOnImage;
            SoundImage->color.a = 1;
        } else if (sound == 0) {
            SoundImage->sprite = SoundOffImage;
            SoundImage->color.a = 0.7f;
        }

        // Has to follow ChangeFontsInScene, which has just set the spacing of these labels to the
        // general value. English gets -6 and -3 here, Korean 0 and the others -5, to fit the two
        // long button captions.
        const float privacySpacing = langCode == "eng" ? -6.0f : langCode == "kor" ? 0.0f : -5.0f;
        const float clearSpacing = langCode == "eng" ? -3.0f : langCode == "kor" ? 0.0f : -5.0f;
        NeedLabel(PrivacySettingsButton->object()).characterSpacing = privacySpacing;
        NeedLabel(ClearProgressButton->object()).characterSpacing = clearSpacing;
        // Both sizes are assigned because the widget survives a language change: after German set
        // it to 42, switching to another language must bring back 44.
        ClearedStagesText->fontSize = langCode == "ger" ? 42.0f : 44.0f;

        // The story of the current language; the old one goes at the end of the frame.
        Object& storyContent = *StoryContent;
        // Since the removal waits for the end of the frame, the loop over the children is not
        // disturbed, and the old and the new story both hang under the content for a moment.
        for (Transform* child : storyContent.transform().children()) Object::Destroy(&child->object());
        // A code outside the official list falls back to the English story, so the path is built
        // from known codes.
        const std::string storyPath = "Prefabs/StoryContent_" + (IsOfficial(langCode) ? langCode : std::string("eng"));
        if (!Object::Instantiate(NeedResource<Template>(storyPath), &storyContent.transform()))
            throw MissingPart(storyPath + " could not be built");

        BindButtons();

        SkyCrystalText->text = std::to_string(saveData->skyCrystal);
        VioletCrystalText->text = std::to_string(saveData->violetCrystal);
        ClearedStagesText->text =
            GetLocalizedText("ClearedStages") + " " + std::to_string(saveData->clearedStages.size());
        UpdateDifficulty();
        // A language change needs fresh texts and handlers, nothing more. Going on would push an
        // open map back above the screen and rebuild the stage table.
        if (language_update) return;

        // The map panel waits above the screen, as large as the reference rectangle allows.
        const Rect size = rt_SizePanel->transform().rect();
        // A reference rectangle of 1920 by 1080 gives a map of 1320 by 880, parked at y = 1080.
        // MapPanelControl reads a y other than 0 as closed, so the parking position must not be 0.
        MapPanel->transform().sizeDelta = {size.width - 600, size.height - 200};
        MapPanel->transform().anchoredPosition = {0, size.height};

        // These panels share one place: LeftPanelControl closes the others when one opens, and
        // opening the map closes them all. The lists are assigned anew for each loaded main scene,
        // because the earlier references belong to destroyed widgets.
        LeftPanels = {UpgradesPanel, StoryPanel, SettingsPanel, RecordsPanel};
        // The buttons that are switched off while a panel slides. The buttons of the confirm,
        // notification and difficulty dialogs are not among them, so a dialog can be answered
        // while a panel is moving.
        Buttons = {UpgradesButton,        StoryButton,           StartBattleButton,      SettingsButton,
                   RecordsButton,         CloseStoryPanelButton, CloseMapButton,         CloseUpgradesPanelButton,
                   UpgradeHPButton,       UpgradeAttackButton,   UpgradeDefenseButton,   UpgradeRangeButton,
                   UpgradeCooldownButton, CloseSettingsPanelButton, ClearProgressButton, LanguagesButton,
                   SoundOnOffButton,      CloseRecordsPanelButton, GoGoButton,           ExitGameButton,
                   PrivacySettingsButton};

        // Needs Map from FindInterface, and must run for each newly loaded screen, since the stage
        // table holds references to its buttons.
        StagesInitialization();

        // The condition is read from the save, so a finished campaign shows its ending on each
        // return to the main screen until a new one is started. A difficulty outside 0 to 2 only
        // leaves the name out of the line.
        if (FinishedCampaign()) {
            std::string line = GetLocalizedText("Difficulty");
            if (saveData->difficulty >= 0 && saveData->difficulty <= 2)
                line += " " + GetLocalizedText(kDifficultyNames[saveData->difficulty]);
            OpenNotificationPanel(GetLocalizedText("EndingStory") + "\n\n" + line + "\n" + GetLocalizedText("End"),
                                  false);
        }
    });
}

// The table pairs members with object paths below the canvas, so renaming an object in the scene
// requires the same change here. It holds pointers to members and not to widgets, which is why one
// static table can serve every load of the screen.
void GameManager::FindInterface(bool language_update) {
    Object* canvas = Object::FindWithTag("Canvas");
    if (!canvas) throw MissingPart("no object is tagged Canvas");
    using GM = GameManager;
    // In the order of the screen; the first part missing stops the set-up.
    static const InterfacePart<GM> kParts[] = {
        Part<&GM::rt_SizePanel>("SizePanel"),
        Part<&GM::MenuPanel>("MenuPanel"),
        Part<&GM::StartBattleButton>("MenuPanel/StartBattle"),
        Part<&GM::StoryButton>("MenuPanel/Story"),
        Part<&GM::RecordsButton>("MenuPanel/Records"),
        Part<&GM::SettingsButton>("MenuPanel/Settings"),
        Part<&GM::CurrentStatePanel>("CurrentStatePanel"),
        Part<&GM::ClearedStagesText>("CurrentStatePanel/ClearedStagesText"),
        Part<&GM::SkyCrystalText>("CurrentStatePanel/SkyCrystalText"),
        Part<&GM::VioletCrystalText>("CurrentStatePanel/VioletCrystalText"),
        Part<&GM::UpgradesButton>("CurrentStatePanel/Upgrades"),
        Part<&GM::MapPanel>("MapPanel"),
        Part<&GM::CloseMapButton>("MapPanel/CloseButton"),
        Part<&GM::GoGoButton>("MapPanel/StartBattle"),
        Part<&GM::Map>("MapPanel/Scroll View/Viewport/Content/Map"),
        Part<&GM::UpgradesPanel>("UpgradesPanel"),
        Part<&GM::UpgradesTitle>("UpgradesPanel/UpgradesTitle"),
        Part<&GM::CloseUpgradesPanelButton>("UpgradesPanel/CloseButton"),
        Part<&GM::HPText>("UpgradesPanel/HPText"),
        Part<&GM::AttackText>("UpgradesPanel/AttackText"),
        Part<&GM::DefenseText>("UpgradesPanel/DefenseText"),
        Part<&GM::RangeText>("UpgradesPanel/RangeText"),
        Part<&GM::CooldownText>("UpgradesPanel/CooldownText"),
        Part<&GM::HPText_number>("UpgradesPanel/HPText_number"),
        Part<&GM::AttackText_number>("UpgradesPanel/AttackText_number"),
        Part<&GM::DefenseText_number>("UpgradesPanel/DefenseText_number"),
        Part<&GM::RangeText_number>("UpgradesPanel/RangeText_number"),
        Part<&GM::CooldownText_number>("UpgradesPanel/CooldownText_number"),
        Part<&GM::UpgradeHPButton>("UpgradesPanel/UpgradeHPButton"),
        Part<&GM::UpgradeAttackButton>("UpgradesPanel/UpgradeAttackButton"),
        Part<&GM::UpgradeDefenseButton>("UpgradesPanel/UpgradeDefenseButton"),
        Part<&GM::UpgradeRangeButton>("UpgradesPanel/UpgradeRangeButton"),
        Part<&GM::UpgradeCooldownButton>("UpgradesPanel/UpgradeCooldownButton"),
        Part<&GM::VioletPriceHP>("UpgradesPanel/VioletPriceHP"),
        Part<&GM::SkyPriceHP>("UpgradesPanel/SkyPriceHP"),
        Part<&GM::VioletPriceAttack>("UpgradesPanel/VioletPriceAttack"),
        Part<&GM::SkyPriceAttack>("UpgradesPanel/SkyPriceAttack"),
        Part<&GM::VioletPriceDefense>("UpgradesPanel/VioletPriceDefense"),
        Part<&GM::SkyPriceDefense>("UpgradesPanel/SkyPriceDefense"),
        Part<&GM::VioletPriceRange>("UpgradesPanel/VioletPriceRange"),
        Part<&GM::SkyPriceRange>("UpgradesPanel/SkyPriceRange"),
        Part<&GM::VioletPriceCooldown>("UpgradesPanel/VioletPriceCooldown"),
        Part<&GM::SkyPriceCooldown>("UpgradesPanel/SkyPriceCooldown"),
        Part<&GM::StoryPanel>("StoryPanel"),
        Part<&GM::CloseStoryPanelButton>("StoryPanel/CloseButton"),
        Part<&GM::StoryContent>("StoryPanel/Scroll View/Viewport/Content"),
        Part<&GM::StoryTitle>("StoryPanel/StoryTitle"),
        Part<&GM::SettingsPanel>("SettingsPanel"),
        Part<&GM::LanguagesButton>("SettingsPanel/Languages"),
        Part<&GM::SoundOnOffButton>("SettingsPanel/SoundOnOff"),
        Part<&GM::ClearProgressButton>("SettingsPanel/ClearProgress"),
        Part<&GM::CloseSettingsPanelButton>("SettingsPanel/CloseButton"),
        Part<&GM::SettingsTitle>("SettingsPanel/SettingsTitle"),
        Part<&GM::ExitGameButton>("SettingsPanel/ExitGame"),
        Part<&GM::PrivacySettingsButton>("SettingsPanel/PrivacySettings"),
        Part<&GM::CoverPanel>("CoverPanel"),
        Part<&GM::ConfirmPanel>("ConfirmPanel"),
        Part<&GM::ConfirmTitle>("ConfirmPanel/ConfirmTitle"),
        Part<&GM::ConfirmContent>("ConfirmPanel/ConfirmContent"),
        Part<&GM::ConfirmYesButton>("ConfirmPanel/YesButton"),
        Part<&GM::ConfirmNoButton>("ConfirmPanel/NoButton"),
        Part<&GM::RecordsPanel>("RecordsPanel"),
        Part<&GM::RecordsTitle>("RecordsPanel/RecordsTitle"),
        Part<&GM::RecordsTransform>("RecordsPanel/Scroll View/Viewport/Content"),
        Part<&GM::CloseRecordsPanelButton>("RecordsPanel/CloseButton"),
        Part<&GM::NotificationPanel>("NotificationPanel"),
        Part<&GM::NotificationContent>("NotificationPanel/NotificationContent"),
        Part<&GM::OkayButton>("NotificationPanel/OkayButton"),
        Part<&GM::DifficultyPanel>("DifficultyPanel"),
        Part<&GM::EasyButton>("DifficultyPanel/Easy"),
        Part<&GM::NormalButton>("DifficultyPanel/Normal"),
        Part<&GM::HardButton>("DifficultyPanel/Hard"),
        Part<&GM::DifficultySelection>("DifficultyPanel/DifficultySelection"),
        Part<&GM::Difficulty>("Difficulty"),
        Part<&GM::DevButton>("DevButton"),
        Part<&GM::DevButton_Map>("MapPanel/DevButton"),
        Part<&GM::DevButton_language>("DevButton_language"),
    };
    // The first path that cannot be resolved throws. The rest of the screen code relies on this
    // and dereferences the members without checking them.
    FindParts<GM>(*this, canvas, kParts, [](const std::string& why) -> void { throw MissingPart(why); });

    // The icon is found by position, not by name: it has to stay the first child of the sound
    // button.
    Transform* icon = SoundOnOffButton->transform().GetChild(0);
    if (!icon) throw MissingPart(SoundOnOffButton->object().Path() + " has no icon child");
    SoundImage = icon->object().GetComponent<Image>();
    if (!SoundImage) throw MissingPart(icon->object().Path() + " has no Image");
    SoundOnImage = &NeedResource<Sprite>("Sprites/UI/SoundOn");
    SoundOffImage = &NeedResource<Sprite>("Sprites/UI/SoundOff");
    DifficultyText = &NeedLabel(Difficulty->object());
    RecordsContentPrefab = &NeedResource<Template>("Prefabs/RecordsContentPrefab");
    // Shown again by the settings panel when the privacy options are required.
    if (!language_update) PrivacySettingsButton->object().SetActive(false);
}

// Outside English, the language file names its partner under the key SecondLanguage. In English
// the partner varies, because any language can be swapped with it, so its name is looked up here.
// An unlisted code gives an empty string, and SetLabels then leaves the button's text alone.
std::string GameManager::SecondLanguageName() const {
    if (langCode != "eng") return GetLocalizedText("SecondLanguage");
    if (secondLangCode == "kor") return "Korean";
    if (secondLangCode == "spa") return "Spanish";
    if (secondLangCode == "fra") return "French";
    if (secondLangCode == "ita") return "Italian";
    if (secondLangCode == "ger") return "German";
    return "";
}

// Titles reuse the key of the button that opens their panel, so the two read the same in each
// language. The caption of ClearProgressButton depends on FinishedCampaign, exactly as its action
// does in BindButtons; change both together.
void GameManager::SetLabels() {
    auto set = [this](Text& t, const char* key) { t.text = GetLocalizedText(key); };
    set(NeedLabel(StartBattleButton->object()), "StartBattleButton");
    set(NeedLabel(StoryButton->object()), "StoryButton");
    set(NeedLabel(RecordsButton->object()), "RecordsButton");
    set(NeedLabel(SettingsButton->object()), "SettingsButton");
    set(NeedLabel(UpgradesButton->object()), "UpgradesButton");
    set(NeedLabel(CloseUpgradesPanelButton->object()), "CloseButton");
    set(*AttackText, "Attack");
    set(*DefenseText, "Defense");
    set(*HPText, "HP");
    set(*RangeText, "Range");
    set(*CooldownText, "Cooldown");
    for (Button* b : {UpgradeHPButton.get(), UpgradeAttackButton.get(), UpgradeDefenseButton.get(),
                      UpgradeRangeButton.get(), UpgradeCooldownButton.get()})
        set(NeedLabel(b->object()), "UpgradeButton");
    set(*UpgradesTitle, "UpgradesButton");
    set(NeedLabel(CloseStoryPanelButton->object()), "CloseButton");
    set(*StoryTitle, "StoryButton");
    set(*SettingsTitle, "SettingsButton");
    set(NeedLabel(ClearProgressButton->object()), FinishedCampaign() ? "NewCampaign" : "ClearProgressButton");
    set(NeedLabel(ConfirmYesButton->object()), "Yes");
    set(NeedLabel(ConfirmNoButton->object()), "No");
    set(*RecordsTitle, "RecordsButton");
    set(NeedLabel(CloseRecordsPanelButton->object()), "CloseButton");
    set(NeedLabel(OkayButton->object()), "OkayButton");
    set(NeedLabel(ExitGameButton->object()), "ExitGameButton");
    set(NeedLabel(CloseMapButton->object()), "CloseButton");
    set(NeedLabel(GoGoButton->object()), "StartBattleButton");
    set(NeedLabel(EasyButton->object()), "Easy");
    set(NeedLabel(NormalButton->object()), "Normal");
    set(NeedLabel(HardButton->object()), "Hard");
    set(*DifficultySelection, "SelectDifficulty");
    set(NeedLabel(PrivacySettingsButton->object()), "PrivacySettingsButton");
    set(NeedLabel(CloseSettingsPanelButton->object()), "CloseButton");

    // The Languages button names the language it switches to; in English by its English name.
    Text& languages = NeedLabel(LanguagesButton->object());
    if (langCode != "eng") {
        languages.text = GetLocalizedText("SecondLanguage");
    } else if (std::string name = SecondLanguageName(); !name.empty()) {
        languages.text = name;
    }
}

// Runs after FindInterface, because it dereferences the widgets. The handlers receive the manager
// as an argument instead of capturing it.
void GameManager::BindButtons() {
    using GM = GameManager;
    // Captures a pointer to the member and not the panel, so the panel is looked up at the click
    // and the handler follows whatever object the member refers to by then. The final true makes
    // the slide block the buttons until it ends.
    auto slide = [](ObjectRef GM::*panel, bool opening) {
        return [panel, opening](GM& gm) { gm.StartSlide(gm.LeftPanelControl(gm.*panel, opening, true)); };
    };
    BindClick(*StartBattleButton, this, "StartBattle", [](GM& gm) { gm.StartSlide(gm.MapPanelControl(true, true)); });
    BindClick(*CloseMapButton, this, "CloseMap", [](GM& gm) { gm.StartSlide(gm.MapPanelControl(false, true)); });
    BindClick(*UpgradesButton, this, "OpenUpgrades", slide(&GM::UpgradesPanel, true));
    BindClick(*CloseUpgradesPanelButton, this, "CloseUpgrades", slide(&GM::UpgradesPanel, false));
    BindClick(*CloseStoryPanelButton, this, "CloseStory", slide(&GM::StoryPanel, false));
    BindClick(*StoryButton, this, "OpenStory", slide(&GM::StoryPanel, true));
    BindClick(*UpgradeHPButton, this, "UpgradeHP", [](GM& gm) { gm.OpenConfirmPanel("UpgradeHP"); });
    BindClick(*UpgradeAttackButton, this, "UpgradeAttack", [](GM& gm) { gm.OpenConfirmPanel("UpgradeAttack"); });
    BindClick(*UpgradeDefenseButton, this, "UpgradeDefense", [](GM& gm) { gm.OpenConfirmPanel("UpgradeDefense"); });
    BindClick(*UpgradeRangeButton, this, "UpgradeRange", [](GM& gm) { gm.OpenConfirmPanel("UpgradeRange"); });
    BindClick(*UpgradeCooldownButton, this, "UpgradeCooldown", [](GM& gm) { gm.OpenConfirmPanel("UpgradeCooldown"); });
    BindClick(*SettingsButton, this, "OpenSettings", slide(&GM::SettingsPanel, true));
    BindClick(*CloseSettingsPanelButton, this, "CloseSettings", slide(&GM::SettingsPanel, false));
    // The action is fixed when the button is bound, not when it is clicked. A change of the
    // campaign's state without a new InitializeUI therefore has to rebind the button, as
    // StartNewCampaign does. Capturing the pointer is fine because it points at a string literal.
    const char* reset = FinishedCampaign() ? "new_campaign" : "clear_progress";
    BindClick(*ClearProgressButton, this, "ClearProgressButton", [reset](GM& gm) { gm.OpenConfirmPanel(reset); });
    BindClick(*SoundOnOffButton, this, "SoundOnOff", [](GM& gm) { gm.SoundOnOff(); });
    BindClick(*LanguagesButton, this, "Languages", [](GM& gm) { gm.OpenConfirmPanel("language_change"); });
    BindClick(*RecordsButton, this, "OpenRecords", slide(&GM::RecordsPanel, true));
    BindClick(*CloseRecordsPanelButton, this, "CloseRecords", slide(&GM::RecordsPanel, false));
    BindClick(*ExitGameButton, this, "ExitGame", [](GM&) { Application::Quit(); });
    // The numbers are the stored difficulty values and index kDifficultyNames, so the three
    // bindings must keep that order.
    BindClick(*EasyButton, this, "Easy", [](GM& gm) { gm.SelectDifficulty(0); });
    BindClick(*NormalButton, this, "Normal", [](GM& gm) { gm.SelectDifficulty(1); });
    BindClick(*HardButton, this, "Hard", [](GM& gm) { gm.SelectDifficulty(2); });
    // The services object of the run; without one the button does nothing.
    BindClick(*PrivacySettingsButton, this, "PrivacySettings", [iap = Ref<IAPManager>(IAPManager::Instance)](GM&) {
        if (IAPManager* services = iap.get()) services->ShowPrivacyOptionsForm();
    });
    BindClick(*DevButton, this, "DevButton", [](GM& gm) { gm.DevButton_CrystalsCharge(); });
    BindClick(*DevButton_language, this, "DevButton_language", [](GM& gm) { gm.DevButton_LanguageChange(); });
}

// ---------------------------------------------------------------- dialogs

void GameManager::OpenConfirmPanel(const std::string& confirm_what) {
    // One dialog serves all questions: the key picks a row, and the row supplies title, text and
    // the action for Yes. A new question needs a row here whose key matches the one its button
    // passes.
    PlayClick();
    SetActive(CoverPanel, true);
    BindClick(*ConfirmNoButton, this, "No", [](GameManager& gm) { gm.CloseConfirmPanel(); });

    struct Row {
        const char* what;
        const char* titleKey;  // none: an empty title
        const char* contentKey;
        std::function<void(GameManager&)> yes;
    };
    // The upgrade rows pass the stat names that UpgradeStat translates into save fields. A name
    // spelled differently there would confirm without upgrading anything.
    const Row rows[] = {
        {"clear_progress", "ClearProgressButton", "ClearProgressContent", [](GameManager& gm) { gm.ClearProgress(); }},
        {"language_change", nullptr, "ChangeLanguageContent", [](GameManager& gm) { gm.ChangeLanguage(); }},
        {"new_campaign", "NewCampaign", "NewCampaignContent", [](GameManager& gm) { gm.StartNewCampaign(); }},
        {"UpgradeHP", nullptr, "UpgradeHPConfirm", [](GameManager& gm) { gm.UpgradeStat("hp"); }},
        {"UpgradeAttack", nullptr, "UpgradeAttackConfirm", [](GameManager& gm) { gm.UpgradeStat("attack"); }},
        {"UpgradeDefense", nullptr, "UpgradeDefenseConfirm", [](GameManager& gm) { gm.UpgradeStat("defense"); }},
        {"UpgradeRange", nullptr, "UpgradeRangeConfirm", [](GameManager& gm) { gm.UpgradeStat("range"); }},
        {"UpgradeCooldown", nullptr, "UpgradeCooldownConfirm", [](GameManager& gm) { gm.UpgradeStat("cooldown"); }},
    };
    for (const Row& row : rows) {
        if (confirm_what != row.what) continue;
        ConfirmTitle->text = row.titleKey ? GetLocalizedText(row.titleKey) : std::string();
        ConfirmContent->text = GetLocalizedText(row.contentKey);
        // This text has a variable part: the language to be switched to is added on a line of its
        // own, for example [ Spanish ] when English is in use with Spanish as the second language.
        if (confirm_what == "language_change") ConfirmContent->text += "\n[ " + SecondLanguageName() + " ]";
        BindClick(*ConfirmYesButton, this, row.what, row.yes);
        break;
    }
    SetActive(ConfirmPanel, true);
}

// Also takes the cover away, so a method that goes on to another dialog must call this first.
// ResetProgress does so: it closes the question, and OpenNotificationPanel then puts the cover
// back.
void GameManager::CloseConfirmPanel() {
    SetActive(ConfirmPanel, false);
    SetActive(CoverPanel, false);
}

void GameManager::OpenNotificationPanel(const std::string& content, bool difficultyNext) {
    SetActive(CoverPanel, true);
    NotificationContent->text = content;
    // Okay is bound again at each opening, because the same panel serves two flows: a plain
    // message that just closes, and the message after a reset, which leads on to the choice of
    // difficulty.
    if (difficultyNext)
        BindClick(*OkayButton, this, "OkayButton", [](GameManager& gm) { gm.CloseNotificationPanelAndOpenDifficulty(); });
    else
        BindClick(*OkayButton, this, "OkayButton", [](GameManager& gm) { gm.CloseNotificationPanel(); });
    SetActive(NotificationPanel, true);
}

void GameManager::CloseNotificationPanel() {
    SetActive(NotificationPanel, false);
    SetActive(CoverPanel, false);
}

// Unlike CloseNotificationPanel, it leaves the cover in place, since the difficulty dialog follows
// directly and needs it too.
void GameManager::CloseNotificationPanelAndOpenDifficulty() {
    SetActive(NotificationPanel, false);
    OpenDifficultyPanel();
}

// ---------------------------------------------------------------- difficulty

void GameManager::OpenDifficultyPanel() {
    // The dialog offers no way to cancel; SelectDifficulty is what takes the panel and the cover
    // down again.
    SetActive(CoverPanel, true);
    SetActive(DifficultyPanel, true);
}

void GameManager::SelectDifficulty(int x) {
    PlayClick();
    // The value is stored together with the flag that it was chosen, since 0 is also a valid
    // choice and could not tell the two cases apart. Start and UpdateDifficulty test the flag, not
    // the number.
    saveData->difficulty = x;
    saveData->difficulty_selected = true;
    SetActive(DifficultyPanel, false);
    SetActive(CoverPanel, false);
    // Saved before the display is refreshed: UpdateDifficulty throws if a sprite is missing, and
    // the choice is then already on disk.
    SaveProgress();
    UpdateDifficulty();
    static const char* const kEvents[] = {"Difficulty_Easy", "Difficulty_Normal", "Difficulty_Hard"};
    if (x >= 0 && x <= 2) Analytics::LogEvent(kEvents[x]);
}

void GameManager::UpdateDifficulty() {
    // Until the player has chosen, the number in the save is just a default, so the badge stays
    // hidden instead of showing it.
    if (!saveData->difficulty_selected) {
        Difficulty->object().SetActive(false);
        return;
    }
    const int d = saveData->difficulty;
    // A value outside 0 to 2, possible in an edited save, leaves the badge with the sprite and
    // text it had, and it is still shown.
    if (d >= 0 && d <= 2) {
        Difficulty->sprite = &NeedResource<Sprite>(kDifficultySprites[d]);
        DifficultyText->text = GetLocalizedText(kDifficultyNames[d]);
    }
    Difficulty->object().SetActive(true);
}

// ---------------------------------------------------------------- developer buttons

void GameManager::DevButton_CrystalsCharge() {
    // Saturating addition stops at the limit of the type, where a plain one would overflow.
    saveData->violetCrystal = SaturatingAdd(saveData->violetCrystal, 1000);
    saveData->skyCrystal = SaturatingAdd(saveData->skyCrystal, 1000);
    SaveProgress();
    UpgradesPanelUpdate();
}

void GameManager::DevButton_LanguageChange() {
    const auto it = std::find(officialLangCodeList.begin(), officialLangCodeList.end(), langCode);
    // A code that is not in the list gives -1 and so moves on to index 0; index 5 wraps to 0 as
    // well. The second language is then set so that it differs from the first: Spanish for
    // English, English for the rest.
    const int i = it == officialLangCodeList.end() ? -1 : int(it - officialLangCodeList.begin());
    langCode = officialLangCodeList[i == 5 ? 0 : size_t(i + 1)];
    secondLangCode = langCode == "eng" ? "spa" : "eng";
    LoadLanguage(langCode);
    InitializeUI(true);
    SaveLanguage();
}

// ---------------------------------------------------------------- campaign map

GameManager::StageData* GameManager::FindStage(const std::string& id) {
    // Returns null for an id without a stage. The pointer leads into the stages vector, so it must
    // not be kept across StagesInitialization, which empties and refills it.
    for (auto& s : stages)
        if (s.stageId == id) return &s;
    return nullptr;
}

void GameManager::StagesInitialization() {
    // The previous entries refer to buttons of an earlier scene load and have to go before the new
    // ones are added.
    stages.clear();
    for (int n = 1; n <= stages::kStageCount; ++n) {
        StageData stage;
        stage.stageId = StageId(n);
        // The button is the child of Map named after the stage id, with children called Clear and
        // Base. A missing one throws, so the table is not completed and the set-up ends there.
        Button& button = NeedPart<Button>(Map.get(), stage.stageId);
        stage.stageButton = &button;
        stage.stageClear = &NeedPart<Text>(&button.object(), "Clear");
        PulseBase& base = NeedPart<PulseBase>(&button.object(), "Base");
        stage.stageBase = &base;
        base.SetPulse(false);
        stages.push_back(std::move(stage));
    }
    // Row n - 1 of kNextStages lists the stages that clearing stage n opens, and a 0 in it stands
    // for no stage. Using the same index for stages works because the loop above added them in
    // order from 1.
    for (int n = 1; n <= stages::kStageCount; ++n)
        for (int next : stages::kNextStages[n - 1])
            if (next) this->stages[size_t(n - 1)].nextStages.push_back(StageId(next));
}

void GameManager::MapPanelUpdate() {
    ScrollRect& scroll = NeedPart<ScrollRect>(MapPanel.get(), "Scroll View");
    // The map returns to the 0 end of both axes at each opening, so the last scroll position is
    // not kept.
    scroll.SetVerticalNormalizedPosition(0);
    scroll.SetHorizontalNormalizedPosition(0);

    const auto& cleared = saveData->clearedStages;
    // Stage_1 is open from the start, otherwise a new save would have nothing to play. The first
    // loop closes every stage and collects the open ids; the second marks the cleared ones and
    // enables the rest. If Stage_1 is cleared and leads to Stage_2, the list is Stage_1 and
    // Stage_2: the first gets its Clear label, the second becomes clickable.
    std::vector<std::string> open{"Stage_1"};
    auto add = [&open](const std::string& id) {
        // Several cleared stages can lead to the same one, and a cleared stage may already be in
        // the list as a successor. The check keeps each id once, so its button is handled once.
        if (!Contains(open, id)) open.push_back(id);
    };
    for (StageData& stage : stages) {
        Button& button = *stage.stageButton;
        // All marks are reset first, because the buttons still carry the selection and state of
        // the previous opening.
        button.interactable = false;
        if (Image* highlight = button.GetComponent<Image>()) highlight->color.a = 0;
        stage.stageBase->SetPulse(false);
        stage.stageBase->UnopenedBase();
        stage.stageClear->object().SetActive(false);
        if (!Contains(cleared, stage.stageId)) continue;
        add(stage.stageId);
        for (const auto& next : stage.nextStages) add(next);
    }
    // Once the last stage is cleared, the stages not yet cleared stay disabled, so a finished
    // campaign can be looked at but not played further.
    const bool finished = Contains(cleared, kLastStage);
    for (const std::string& id : open) {
        StageData* stage = FindStage(id);
        if (!stage) continue;
        if (Contains(cleared, id)) {
            Text& label = *stage->stageClear;
            label.text = GetLocalizedText("Clear");
            if (langCode == "fra") label.fontSize = 42;
            label.object().SetActive(true);
            stage->stageBase->SetPulse(false);
        } else if (!finished) {
            stage->stageClear->object().SetActive(false);
            Button& button = *stage->stageButton;
            button.interactable = true;
            // The id is captured by value: the list it comes from is local and is gone by the time
            // of the click.
            BindClick(button, this, "SelectStage", [id](GameManager& gm) { gm.SelectStage(id); });
            stage->stageBase->SetPulse(true);
        }
    }
}

void GameManager::SelectStage(const std::string& stage_id) {
    PlayClick();
    // Goes over all stages, so choosing one also removes the highlight from the stage chosen
    // before. An alpha of 1 shows the frame, 0 hides it.
    for (StageData& stage : stages)
        if (Button* button = stage.stageButton.get())
            if (Image* highlight = button->GetComponent<Image>()) highlight->color.a = stage.stageId == stage_id ? 1 : 0;
    BindClick(*GoGoButton, this, "GoToCombat", [stage_id](GameManager& gm) { gm.GoToCombat(stage_id); });
    // MapPanelControl leaves this button off when the map has opened, so a battle cannot be
    // started before a stage has been chosen and bound to it.
    GoGoButton->interactable = true;
    BindClick(*DevButton_Map, this, "DevButton_ClearStage", [stage_id](GameManager& gm) { gm.DevButton_ClearStage(stage_id); });
}

void GameManager::GoToCombat(const std::string& stage_id) {
    if (SoundManager::Instance) SoundManager::Instance->PlaySceneChangeUI();
    SceneManager::LoadScene(stage_id);
}

void GameManager::DevButton_ClearStage(const std::string& stage_id) {
    saveData->clearedStages.push_back(stage_id);
    SaveProgress();
    MapPanelUpdate();
}

// The references may outlive their widgets when a battle replaces the scene, so each is resolved
// and tested before use.
void GameManager::SetButtonsInteractable(bool on) {
    for (auto& b : Buttons)
        if (Button* button = b.get()) button->interactable = on;
}

// An ordinary function that returns a routine: the updates, the reading of positions and the
// disabling of buttons happen at the call, and only the movement made by Slide is spread over
// frames. When a panel is missing, an empty routine is returned.
Routine GameManager::MapPanelControl(bool is_opening, bool button_disable) {
    // Targets are computed from the current positions, so a second click in the middle of a slide
    // would mirror a position half-way. Switching the buttons off first prevents that.
    if (button_disable) SetButtonsInteractable(false);
    if (is_opening) {
        RunStep("MapPanelUpdate", [&] { MapPanelUpdate(); });
        // The side panels close with button_disable false, so the end of their slides does not
        // switch buttons back on while the map is still moving.
        for (const auto& panel : LeftPanels)
            if (panel) StartSlide(LeftPanelControl(panel, false, false));
        PlayClick();
    }
    // The panels of this slide: a battle may replace the scene before the slide ends.
    if (!MenuPanel || !CurrentStatePanel || !MapPanel || !rt_SizePanel) return {};
    // The direction follows from where the panels are, not from is_opening. The two outer panels
    // change the sign of x: one at -700 goes to 700, and the next call brings it back. The map
    // goes to y = 0 from anywhere else, and from 0 up by the height of the reference rectangle.
    const Vec2 menu = MenuPanel->transform().anchoredPosition;
    const Vec2 state = CurrentStatePanel->transform().anchoredPosition;
    const Vec2 map = MapPanel->transform().anchoredPosition;
    const Vec2 mapTarget = map.y != 0 ? Vec2{0, 0} : Vec2{0, rt_SizePanel->transform().rect().height};
    return Slide({{{MenuPanel, {-menu.x, menu.y}}, {CurrentStatePanel, {-state.x, state.y}}, {MapPanel, mapTarget}}},
                 [self = Ref<GameManager>(this), button_disable](bool arrived) {
                     // The callback runs after the slide, when the manager may be gone, hence the
                     // Ref. If the slide did not arrive, or was not the one that disabled the
                     // buttons, they are left as they are. GoGoButton stays off until SelectStage
                     // enables it.
                     GameManager* gm = self.get();
                     if (!gm || !arrived || !button_disable) return;
                     for (auto& b : gm->Buttons)
                         if (Button* button = b.get(); button && b != gm->GoGoButton) button->interactable = true;
                 });
}

// ---------------------------------------------------------------- side panels

Routine GameManager::LeftPanelControl(Ref<Object> panel, bool is_opening, bool button_disable) {
    if (!panel) return {};
    // The sign of x is the panel's state: positive is open, negative is closed, and a slide flips
    // it. A panel closed at -600 therefore opens at 600. Placing a panel at x = 0 in the scene
    // would break this, as 0 mirrored is still 0.
    const Vec2 start = panel->transform().anchoredPosition;
    if (is_opening) {
        // The method calls itself once per other panel with is_opening false, so it does not
        // recurse further. Those already closed return an empty routine. Their slides leave the
        // buttons to the slide started below.
        for (const auto& other : LeftPanels)
            if (other && other != panel) StartSlide(LeftPanelControl(other, false, false));
        // The panel is already open: without this return, the sign flip below would close it.
        if (start.x > 0) return {};
        PlayClick();
        // Runs for whichever panel opens, as it also refreshes the crystal and stage counts
        // outside the upgrades panel. It enables or disables the upgrade buttons, so it has to
        // come before all buttons are switched off for the slide.
        RunStep("UpgradesPanelUpdate", [&] { UpgradesPanelUpdate(); });
        if (panel == RecordsPanel)
            RunStep("UpdateRecordsPanel", [&] { UpdateRecordsPanel(); });
        else if (panel == SettingsPanel)
            RunStep("SettingsPanelUpdate", [&] { SettingsPanelUpdate(); });
        else if (panel == StoryPanel)
            RunStep("StoryPanelUpdate", [&] { StoryPanelUpdate(); });
    } else if (start.x < 0) {
        // Already closed, so there is nothing to move. This lets callers such as ResetProgress ask
        // for the closing without looking at the state first.
        return {};
    }
    // The refresh steps above have run other code since the first test, so the reference is tested
    // again before the slide takes it.
    if (!panel) return {};
    if (button_disable) SetButtonsInteractable(false);
    return Slide({{{panel, {-start.x, start.y}}}}, [self = Ref<GameManager>(this), button_disable](bool arrived) {
        if (GameManager* gm = self.get(); gm && arrived && button_disable) gm->RestoreButtonsAfterSlide();
    });
}

void GameManager::RestoreButtonsAfterSlide() {
    // A stat at its last level, or a finished campaign, keeps its upgrade button off.
    const bool finished = FinishedCampaign();
    // Pairs each upgrade button with its level so that the loop can recognise it in Buttons. All
    // other buttons are simply switched back on. A new stat needs an entry here, or its button
    // would come back on at the top level.
    const std::pair<const ButtonRef*, int32_t> upgrades[] = {
        {&UpgradeHPButton, saveData->upgrade_hp},         {&UpgradeAttackButton, saveData->upgrade_att},
        {&UpgradeDefenseButton, saveData->upgrade_def},   {&UpgradeRangeButton, saveData->upgrade_range},
        {&UpgradeCooldownButton, saveData->upgrade_att_spd}};
    for (auto& b : Buttons) {
        Button* button = b.get();
        if (!button) continue;
        bool on = true;
        for (const auto& [upgrade, level] : upgrades)
            if (b == *upgrade) on = level < max_upgrade && !finished;
        button->interactable = on;
    }
}

void GameManager::StoryPanelUpdate() {
    // Set at each opening, so the story starts from the same end and not from where reading
    // stopped.
    NeedPart<ScrollRect>(StoryPanel.get(), "Scroll View").SetVerticalNormalizedPosition(1);
}

void GameManager::SettingsPanelUpdate() {
    // Asked again at each opening of the settings, because FindInterface hides the button when the
    // screen is built and the answer may have changed since.
    PrivacySettingsButton->object().SetActive(IAPManager::InstancePrivacySettingsNeeded());
}

void GameManager::SoundOnOff() {
    // The stored value is the state: 1 is on, 0 is off, and a missing entry counts as off. The
    // preference, the listener's volume and the icon have to change together, since InitializeUI
    // later rebuilds the icon from the preference alone. Any other value leaves everything
    // unchanged.
    const int v = Prefs::GetInt("sound", 0);
    if (v == 1) {
        Prefs::SetInt("sound", 0);
        Prefs::Save();
        AudioListener::SetVolume(0);
        SoundImage->sprite = SoundOffImage;
        SoundImage->color.a = 0.7f;
    } else if (v == 0) {
        Prefs::SetInt("sound", 1);
        Prefs::Save();
        AudioListener::SetVolume(1);
        PlayClick();  // after the volume is back, so that it is heard
        SoundImage->sprite = SoundOnImage;
        SoundImage->color.a = 1;
    }
}


// ---------------------------------------------------------------- crystals and upgrades

std::string GameManager::PriceText(int32_t price, bool affordable) {
    // A price the player cannot pay is wrapped in a colour tag, so the result is meant for a Text
    // widget and can no longer be read back as a number.
    const std::string n = std::to_string(price);
    return affordable ? n : "<color=#FF6767>" + n + "</color>";
}

// Gives base value, growth and level for attack, defense, hp, range and attack speed, in that
// order; combining them is left to the caller. Allies take a separate upgrade level per stat,
// while for the other side the difficulty is the level of all five. Values from an edited save are
// clamped: a difficulty of -1 counts as 0, and an upgrade above the limit counts as the limit.
GameManager::StatTerms GameManager::StatTermsOf(const CharacterStat& c, bool ally, const SaveData& save) {
    auto level = [&](int32_t upgrade) {
        return ally ? std::clamp(upgrade, 0, units::kMaxUpgrade) : std::clamp(save.difficulty, 0, 2);
    };
    return {{c.att, c.att_gr, level(save.upgrade_att)},
            {c.def, c.def_gr, level(save.upgrade_def)},
            {c.hp, c.hp_gr, level(save.upgrade_hp)},
            {c.range, c.range_gr, level(save.upgrade_range)},
            {c.att_spd, c.att_spd_gr, level(save.upgrade_att_spd)}};
}

// The price grows evenly with the level: with a basic price of 100, level 0 costs 100 and level 2
// costs 300. The product is formed in 64 bits and then limited to the 32-bit range, so a huge
// level gives the highest price instead of an overflowed one.
int32_t GameManager::UpgradePrice(int32_t level) const {
    // A hand-edited negative level is priced as level 0, so an upgrade never pays the player.
    return SaturateInt32(int64_t(basic_upgrade_price) * (int64_t(std::max(level, 0)) + 1));
}

// Does not test the balance; the caller must have done that. With "both", the full price is taken
// from each colour, not split between them. The spent totals grow alongside, as the records list
// shows them.
void GameManager::ConsumeCrystal(const std::string& crystal, int32_t price) {
    if (price > 0) {
        const bool violet = crystal == "violet" || crystal == "both";
        const bool sky = crystal == "sky" || crystal == "both";
        if (violet) {
            saveData->violetCrystal = SaturatingAdd(saveData->violetCrystal, -int64_t(price));
            saveData->spent_violetCrystal = SaturatingAdd(saveData->spent_violetCrystal, price);
        }
        if (sky) {
            saveData->skyCrystal = SaturatingAdd(saveData->skyCrystal, -int64_t(price));
            saveData->spent_skyCrystal = SaturatingAdd(saveData->spent_skyCrystal, price);
        }
    }
    // Written even when the price was 0 or less and nothing was taken. UpgradeStat counts on this
    // call to store the new level as well.
    SaveProgress();
}

void GameManager::UpgradeStat(const std::string& stat) {
    PlayClick();
    // A pointer to the field lets the five stats share the code below. It leads into the current
    // saveData object and must not be kept beyond this call, since ResetProgress replaces that
    // object.
    int32_t* level = stat == "hp"         ? &saveData->upgrade_hp
                     : stat == "attack"   ? &saveData->upgrade_att
                     : stat == "defense"  ? &saveData->upgrade_def
                     : stat == "range"    ? &saveData->upgrade_range
                     : stat == "cooldown" ? &saveData->upgrade_att_spd
                                          : nullptr;
    if (!level) {
        CloseConfirmPanel();
        Analytics::LogEvent("Upgrade");
        return;
    }
    // The price is that of the level before the upgrade, so the old value is kept aside while the
    // field is changed.
    const int32_t current = *level;
    if (current >= max_upgrade) return;
    const int32_t price = UpgradePrice(current);
    // The balances are tested here once more and not left to the state of the button. Both colours
    // have to cover the price. A negative level goes to 1, which matches its being priced as level
    // 0.
    if (price > 0 && saveData->violetCrystal >= price && saveData->skyCrystal >= price) {
        *level = std::max(current, 0) + 1;
        // Comes after the level was raised because it writes the save: level and payment reach the
        // disk in the same file, so neither can be stored without the other.
        ConsumeCrystal("both", price);
        UpgradesPanelUpdate();
    }
    CloseConfirmPanel();
    Analytics::LogEvent("Upgrade");
}

void GameManager::UpgradesPanelUpdate() {
    struct Row {
        int32_t level;
        Text& number;
        Text& violet;
        Text& sky;
        Button& button;
    };
    // The rows hold references, so FindInterface must have succeeded before this runs. The method
    // is also called after a reset and by the other panels' openings, because it refreshes the
    // counts of the main screen too.
    const Row rows[] = {
        {saveData->upgrade_hp, *HPText_number, *VioletPriceHP, *SkyPriceHP, *UpgradeHPButton},
        {saveData->upgrade_att, *AttackText_number, *VioletPriceAttack, *SkyPriceAttack, *UpgradeAttackButton},
        {saveData->upgrade_def, *DefenseText_number, *VioletPriceDefense, *SkyPriceDefense, *UpgradeDefenseButton},
        {saveData->upgrade_range, *RangeText_number, *VioletPriceRange, *SkyPriceRange, *UpgradeRangeButton},
        {saveData->upgrade_att_spd, *CooldownText_number, *VioletPriceCooldown, *SkyPriceCooldown,
         *UpgradeCooldownButton},
    };
    for (const Row& row : rows) row.number.text = std::to_string(row.level);
    VioletCrystalText->text = std::to_string(saveData->violetCrystal);
    SkyCrystalText->text = std::to_string(saveData->skyCrystal);
    ClearedStagesText->text = GetLocalizedText("ClearedStages") + " " + std::to_string(saveData->clearedStages.size());
    for (const Row& row : rows) {
        // Both colours decide the button. At a price of 300 with 500 violet and 200 sky, the
        // violet price is plain, the sky price is coloured and the button is off. From max_upgrade
        // on, there is no next price, so dashes are shown.
        if (row.level < max_upgrade) {
            const int32_t price = UpgradePrice(row.level);
            row.violet.text = PriceText(price, saveData->violetCrystal >= price);
            row.sky.text = PriceText(price, saveData->skyCrystal >= price);
            row.button.interactable = saveData->violetCrystal >= price && saveData->skyCrystal >= price;
        } else {
            row.violet.text = "-";
            row.sky.text = "-";
            row.button.interactable = false;
        }
    }
}

// ---------------------------------------------------------------- records

void GameManager::UpdateRecordsPanel() {
    Object& content = *RecordsTransform;
    // The list is thrown away and rebuilt at each opening, which brings in new records and the
    // current language. The campaign in progress comes first, then the archived ones in the order
    // of their numbers.
    for (Transform* row : content.transform().children()) Object::Destroy(&row->object());
    MakeRecords(*saveData);
    for (const SaveData& record : LoadClearedRecords()) MakeRecords(record);
    NeedPart<ScrollRect>(RecordsPanel.get(), "Scroll View").SetVerticalNormalizedPosition(1);
}

void GameManager::MakeRecords(const SaveData& save) {
    if (!RecordsContentPrefab) throw MissingPart("the records row template is not loaded");
    Object& content = *RecordsTransform;
    Object* row = Object::Instantiate(*RecordsContentPrefab, &content.transform());
    if (!row) throw MissingPart(RecordsContentPrefab->path + " could not be built");
    // The row is built long after ChangeFontsInScene has run, so it has to get the font and
    // spacing of the language by itself.
    ChangeFontsInObject(row);

    Image* background = row->GetComponent<Image>();
    if (!background) throw MissingPart(RecordsContentPrefab->path + " has no Image on its root");
    // Pairs the name of a child in the row template with the text it gets. A renamed child must be
    // renamed here as well, or building the row throws.
    const std::pair<const char*, std::string> texts[] = {
        {"SpentCrystals", GetLocalizedText("SpentCrystals")},
        {"SpentViolet", std::to_string(save.spent_violetCrystal)},
        {"SpentSky", std::to_string(save.spent_skyCrystal)},
        {"Deployed", GetLocalizedText("Deployed")},
        {"Lost", GetLocalizedText("Lost")},
        {"Kills", GetLocalizedText("Kills")},
        {"RobotPurpleClubDeployed", std::to_string(save.deployed_robot_purple_club)},
        {"RobotPurpleClubLost", std::to_string(save.lost_robot_purple_club)},
        {"RobotPurpleClubKills", std::to_string(save.kills_robot_purple_club)},
        {"RobotSkyFistDeployed", std::to_string(save.deployed_robot_sky_fist)},
        {"RobotSkyFistLost", std::to_string(save.lost_robot_sky_fist)},
        {"RobotSkyFistKills", std::to_string(save.kills_robot_sky_fist)},
        {"RobotPurpleRifleDeployed", std::to_string(save.deployed_robot_purple_rifle)},
        {"RobotPurpleRifleLost", std::to_string(save.lost_robot_purple_rifle)},
        {"RobotPurpleRifleKills", std::to_string(save.kills_robot_purple_rifle)},
        {"TankPurpleDeployed", std::to_string(save.deployed_tank_purple)},
        {"TankPurpleLost", std::to_string(save.lost_tank_purple)},
        {"TankPurpleKills", std::to_string(save.kills_tank_purple)},
        {"TankSkyDeployed", std::to_string(save.deployed_tank_sky)},
        {"TankSkyLost", std::to_string(save.lost_tank_sky)},
        {"TankSkyKills", std::to_string(save.kills_tank_sky)},
    };
    Text& difficulty = NeedPart<Text>(row, "Difficulty");
    Text& cleared = NeedPart<Text>(row, "Cleared");
    // All children are looked up before any text is written, so an incomplete template is noticed
    // first. fields keeps the order of texts, which the loop further down needs to match them by
    // index.
    std::vector<Text*> fields;
    for (const auto& [name, value] : texts) fields.push_back(&NeedPart<Text>(row, name));

    // A difficulty outside 0 to 2 leaves the row with the text and background of its template.
    if (save.difficulty >= 0 && save.difficulty <= 2) {
        difficulty.text = GetLocalizedText("Difficulty") + " " + GetLocalizedText(kDifficultyNames[save.difficulty]);
        background->sprite = &NeedResource<Sprite>(kDifficultySprites[save.difficulty]);
    }
    // Current and archived campaigns pass through the same test, so a finished campaign that has
    // not been archived yet already shows as cleared.
    cleared.text = Contains(save.clearedStages, kLastStage) ? GetLocalizedText("Cleared") + " " + save.cleared
                                                            : GetLocalizedText("InProgress");
    for (size_t i = 0; i < fields.size(); ++i) fields[i]->text = texts[i].second;
    // Must come after ChangeFontsInObject, which has set this label to the general spacing of -5.
    if (langCode == "ger") cleared.characterSpacing = -7;
}

// ---------------------------------------------------------------- clearing progress

void GameManager::ResetProgress(const std::string& notificationKey) {
    // Replaces the whole object, so the upgrades, stages and counters all return to their defaults
    // together. Callers have removed save.json beforehand, and nothing is written here: the next
    // file appears when something calls SaveProgress, normally the choice of difficulty.
    saveData = std::make_unique<SaveData>();
    // The number refers to the record of the campaign just dropped. If it were kept, finishing the
    // next campaign would overwrite that record instead of taking a new number.
    archivedRecord_ = 0;
    UpgradesPanelUpdate();
    // Before the notification, because closing the question also removes the cover that the
    // notification needs.
    CloseConfirmPanel();
    UpdateDifficulty();
    StartSlide(LeftPanelControl(SettingsPanel, false, false));
    // Passing true makes Okay lead on to the difficulty dialog, which the fresh save needs because
    // its choice has been reset.
    OpenNotificationPanel(GetLocalizedText(notificationKey), true);
}

namespace {
// Deletes save.json; false (reported) when it is still there afterwards. Anything under the
// name counts, whatever its kind: a save left there would bring the old progress back at the
// next start.
bool DeleteSave(const char* step) {
    const std::filesystem::path path = GameManager::SavePath();
    // Having no file is a success, as happens when progress is cleared before anything has been
    // saved.
    if (!files::NameTaken(path)) return true;
    (void)files::Delete(path);  // whether it went is asked of the name itself, whatever its kind
    if (!files::NameTaken(path)) return true;
    ReportCustomException(std::string(step) + ": save.json could not be deleted, so the progress is kept");
    return false;
}

}  // namespace

// Nothing is archived here, unlike in StartNewCampaign: the running campaign is lost, while the
// records written earlier stay on disk.
void GameManager::ClearProgress() {
    PlayClick();
    // Shown as cleared only when it is: the file would bring the old progress back next time.
    if (!DeleteSave("ClearProgress")) {
        CloseConfirmPanel();
        return;
    }
    ResetProgress("ClearProgressNotification");
    Analytics::LogEvent("ResetProgress");
}

void GameManager::StartNewCampaign() {
    // The order protects the finished campaign: archive, then delete the save, then reset the
    // memory. A failure at either of the first two closes the dialog and leaves the campaign in
    // memory, so the player can try again.
    PlayClick();
    // A finished campaign is archived before anything of it is thrown away, also when its
    // save.json is missing; if the record cannot be written, the campaign stays as it is.
    if (FinishedCampaign() && !ArchiveCampaign()) {
        CloseConfirmPanel();
        return;
    }
    // When this fails, the record has already been written. archivedRecord_ remembers its number,
    // so the next attempt updates the same file.
    if (!DeleteSave("StartNewCampaign")) {
        CloseConfirmPanel();
        return;
    }
    ResetProgress("NewCampaignNotification");
    // ResetProgress does not rebuild the interface, so the button still carries the caption and
    // action for a finished campaign. Both are put back here by hand, matching what SetLabels and
    // BindButtons choose for one in progress.
    NeedLabel(ClearProgressButton->object()).text = GetLocalizedText("ClearProgressButton");
    BindClick(*ClearProgressButton, this, "ClearProgressButton", [](GameManager& gm) { gm.OpenConfirmPanel("clear_progress"); });
    Analytics::LogEvent("StartNewCampaign");
}

// Suppose cleared_3.json was written and the deletion of the save then failed: a second attempt
// rewrites number 3 and does not create cleared_4.json. If the remembered file has disappeared in
// the meantime, a free number is taken as for a first archive.
bool GameManager::ArchiveCampaign() {
    // A campaign archived before whose save.json then could not be deleted already has its
    // record: that one is brought up to date, so the records list it once and miss nothing.
    if (archivedRecord_ > 0 && files::NameTaken(RecordPath(archivedRecord_)))
        return WriteSaveData(*saveData, RecordPath(archivedRecord_));
    return SaveNewRecords();
}

// Changes whether the button reacts, not whether it is visible; that is up to SettingsPanelUpdate.
// It can be called while no main screen is loaded, since a missing button is skipped.
void GameManager::PrivacySettingsButtonControl(bool on) {
    if (Button* button = PrivacySettingsButton.get()) button->interactable = on;
}
