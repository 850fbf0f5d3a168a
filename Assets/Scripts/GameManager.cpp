#include "GameManager.h"

#include "SoundManager.h"
#include "platform/EntryPoints.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"
#include "platform/io/Preferences.h"
#include "platform/io/Resources.h"
#include "platform/services/CrashReporter.h"
#include "platform/services/CustomException.h"

using namespace platform;

platform::Ref<GameManager> GameManager::Instance;

namespace {

const ComponentType<GameManager> kGameManagerType("GameManager", [](auto& t) {
    t.Field("koreanFont", &GameManager::koreanFont);
    t.Field("globalFont", &GameManager::globalFont);
});

std::filesystem::path RecordPath(int number) {
    return Application::persistentDataPath() / ("cleared_" + std::to_string(number) + ".json");
}

// Writes one SaveData as a whole file; a failure is reported and the previous file stays whole.
void WriteSaveData(const GameManager::SaveData& data, const std::filesystem::path& path) {
    std::string text = json::ToJson(data);
    // Never write what the next start would refuse to read: a save that large (only a
    // hostile file can make one) is written without indentation.
    if (text.size() > files::kMaxDataFileBytes) text = json::ToJson(data, false);
    std::string error;
    if (!files::WriteAllAtomic(path, text, &error)) ReportCustomException("progress could not be written", error);
}

// Parses a save or record file; none (with why) when it is not a SaveData object.
std::optional<GameManager::SaveData> ReadSaveData(const std::filesystem::path& path, std::string& why) {
    auto text = files::ReadAll(path, files::kMaxDataFileBytes, &why);
    if (!text) return std::nullopt;
    auto parsed = json::FromJson<GameManager::SaveData>(*text);
    if (!parsed.value) {
        why = parsed.error.empty() ? std::string("the file is empty") : parsed.error;
        return std::nullopt;
    }
    return std::move(*parsed.value);
}

}  // namespace

// ---------------------------------------------------------------- life and start-up

void GameManager::Awake() {
    if (Instance && Instance.get() != this) {
        // Every return to the main scene brings a copy of the manager; the live one stays.
        Object::Destroy(&object());
        return;
    }
    Instance = this;
    Object::DontDestroyOnLoad(&object());
}

// One step of the start sequence. Whatever goes wrong in it is reported, and the steps that
// do not depend on it still run.
template <class F>
static bool StartStep(const char* name, F&& step, bool fatal = false) {
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        ReportCustomException(std::string("start-up step ") + name + " failed", e.what(), fatal);
    } catch (...) {
        ReportCustomException(std::string("start-up step ") + name + " failed", {}, fatal);
    }
    return false;
}

void GameManager::Start() {
    StartStep("ChooseLanguages", [&] { ChooseLanguages(); });

    // Registered after the first main scene was loaded, so the hook sees only later loads.
    Ref<GameManager> self = this;
    SceneManager::AddSceneLoaded([self](const Scene& scene, LoadSceneMode mode) {
        if (GameManager* gm = self.get()) gm->OnSceneLoaded(scene, mode);
    });

    StartStep("LoadLanguage", [&] { LoadLanguage(langCode); });
    if (!StartStep("LoadCharacters", [&] { LoadCharacters(); }, true) && !startUpFailed_) {
        engine().RequestQuit(1);
        startUpFailed_ = true;
    }
    // The save does not depend on the table, and is read even when the run is about to end.
    StartStep("ReadSaveFile", [&] { ReadSaveFile(); });
    if (!saveData) saveData = std::make_unique<SaveData>();
    // The main screen needs the table; without it the run is ending (LoadCharacters).
    if (startUpFailed_) return;
    StartStep("InitializeUI", [&] { InitializeUI(false); });
    if (!saveData->difficulty_selected) StartStep("OpenDifficultyPanel", [&] { OpenDifficultyPanel(); });
}

void GameManager::OnSceneLoaded(const Scene& scene, LoadSceneMode) {
    if (scene.name() != "Main") return;
    InitializeUI(false);
    if (SoundManager::Instance) SoundManager::Instance->PlayBGM("bgm_main");
}

// ---------------------------------------------------------------- saved progress

std::string GameManager::SavePath() { return (Application::persistentDataPath() / "save.json").string(); }

void GameManager::ReadSaveFile() {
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

void GameManager::SaveProgress() {
    if (!saveData) return;
    WriteSaveData(*saveData, SavePath());
}

void GameManager::SaveNewRecords() {
    if (!saveData) return;
    // A number is taken by anything under its name, readable or not, so a record is never
    // written over something that is there.
    int n = 0;
    do {
        ++n;
    } while (files::NameTaken(RecordPath(n)));
    WriteSaveData(*saveData, RecordPath(n));
}

std::vector<GameManager::SaveData> GameManager::LoadClearedRecords() {
    std::vector<SaveData> records;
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
    const TextAsset* asset = ResourceLoader::Load<TextAsset>("characters");
    std::string why;
    std::optional<CharacterDatabase> database;
    if (!asset) {
        why = engine().resources.lastReason();
    } else {
        auto parsed = json::FromJson<CharacterDatabase>(asset->text);
        if (parsed.value)
            database = std::move(parsed.value);
        else
            why = parsed.error.empty() ? "the resource is empty" : parsed.error;
    }
    if (!database) {
        // Every unit needs its row: without the table there is no game to run. The crash
        // reporter also prints the message on standard error.
        engine().RequestQuit(1);
        startUpFailed_ = true;
        ReportCustomException("the character table (resources/characters.json) cannot be read", why, true);
        return;
    }
    for (auto& entry : database->characters) characters[entry.id] = entry.stat;
}

// ---------------------------------------------------------------- languages, texts and fonts

bool GameManager::IsOfficial(const std::string& code) const {
    for (const auto& c : officialLangCodeList)
        if (c == code) return true;
    return false;
}

void GameManager::ChooseLanguages() {
    if (Prefs::HasKey("langCode") && Prefs::HasKey("secondLangCode")) {
        std::string stored = Prefs::GetString("langCode");
        std::string storedSecond = Prefs::GetString("secondLangCode");
        if (IsOfficial(stored) && IsOfficial(storedSecond)) {
            langCode = stored;
            secondLangCode = storedSecond;
            return;
        }
    }
    switch (Application::systemLanguage()) {
        case SystemLanguage::Korean: langCode = "kor", secondLangCode = "eng"; break;
        case SystemLanguage::German: langCode = "ger", secondLangCode = "eng"; break;
        case SystemLanguage::French: langCode = "fra", secondLangCode = "eng"; break;
        case SystemLanguage::Italian: langCode = "ita", secondLangCode = "eng"; break;
        case SystemLanguage::Spanish: langCode = "spa", secondLangCode = "eng"; break;
        default: langCode = "eng", secondLangCode = "spa"; break;
    }
    SaveLanguage();
}

void GameManager::SaveLanguage() {
    Prefs::SetString("langCode", langCode);
    Prefs::SetString("secondLangCode", secondLangCode);
    Prefs::Save();
}

void GameManager::LoadLanguage(const std::string& code) {
    // A language that is missing, refused or broken leaves the texts in use as they are.
    const std::string path = "Languages/" + code;
    const TextAsset* asset = ResourceLoader::Load<TextAsset>(path);
    if (!asset) {
        ReportCustomException(path + " cannot be loaded", engine().resources.lastReason());
        return;
    }
    auto parsed = json::FromJson<LocalizationData>(asset->text);
    if (!parsed.value) {
        ReportCustomException(path + " is not a language file (" + engine().resources.DisplayPath(asset->file) + ")",
                              parsed.error.empty() ? std::string("it is empty") : parsed.error);
        return;
    }
    localizedText.clear();
    for (auto& item : parsed.value->items) localizedText[item.key] = std::move(item.value);
}

std::string GameManager::GetLocalizedText(const std::string& key) const {
    auto it = localizedText.find(key);
    return it != localizedText.end() ? it->second : "[" + key + "]";
}

void GameManager::ChangeLanguage() {
    if (SoundManager::Instance) SoundManager::Instance->PlayUISound("click");
    std::swap(langCode, secondLangCode);
    LoadLanguage(langCode);
    InitializeUI(true);
    SaveLanguage();
    CloseConfirmPanel();
}

void GameManager::ApplyFontRule(Text& text) const {
    const bool hangulFont = langCode == "kor" || langCode == "eng";
    const Font* font = hangulFont ? koreanFont : globalFont;
    if (text.font != font) text.font = font;
    text.lineSpacing = hangulFont ? 0.0f : -50.0f;
    text.characterSpacing = hangulFont ? 0.0f : -5.0f;
}

void GameManager::ChangeFontsInScene() {
    std::vector<Text*> texts;
    engine().FindObjectsOfType<Text>(texts, true);
    for (Text* t : texts) ApplyFontRule(*t);
}

void GameManager::ChangeFontsInObject(Object* obj) {
    if (!obj) return;
    std::vector<Text*> texts;
    obj->GetComponentsInChildren<Text>(texts, true);
    for (Text* t : texts) ApplyFontRule(*t);
}

// ---------------------------------------------------------------- main screen

void GameManager::InitializeUI(bool /*language_update*/) {
    // Filled by the main-screen code: finds the menus, sets their texts and binds their buttons.
}

void GameManager::OpenDifficultyPanel() {
    // Filled by the main-screen code: shows the difficulty choice.
}

void GameManager::CloseConfirmPanel() {
    // Filled by the main-screen code: hides the confirmation dialog and its cover.
}

void GameManager::PrivacySettingsButtonControl(bool on) {
    if (Button* button = PrivacySettingsButton.get()) button->interactable = on;
}
