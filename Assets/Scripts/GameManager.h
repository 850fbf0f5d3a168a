#pragma once
// The game's state for the whole run: saved progress, the character table, the language and
// its texts and fonts. One manager lives across scene loads; every class reaches it through
// GameManager::Instance.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include "OwnUnits.h"
#include "StageLayouts.h"

class PulseBase;

class GameManager : public platform::Component {
public:
    // The player's progress in the running campaign; also the form of every record file.
    struct SaveData {
        int32_t saveDataVersion = 1;
        int32_t violetCrystal = 300;
        int32_t skyCrystal = 200;
        std::vector<std::string> clearedStages;
        int32_t upgrade_att = 0;
        int32_t upgrade_def = 0;
        int32_t upgrade_hp = 0;
        int32_t upgrade_range = 0;
        int32_t upgrade_att_spd = 0;
        int32_t spent_skyCrystal = 0;
        int32_t spent_violetCrystal = 0;
        int32_t deployed_robot_purple_club = 0;
        int32_t deployed_robot_sky_fist = 0;
        int32_t deployed_robot_purple_rifle = 0;
        int32_t deployed_tank_purple = 0;
        int32_t deployed_tank_sky = 0;
        int32_t difficulty = 0;
        bool difficulty_selected = false;
        int32_t lost_robot_purple_club = 0;
        int32_t lost_robot_sky_fist = 0;
        int32_t lost_robot_purple_rifle = 0;
        int32_t lost_tank_purple = 0;
        int32_t lost_tank_sky = 0;
        int32_t kills_robot_purple_club = 0;
        int32_t kills_robot_sky_fist = 0;
        int32_t kills_robot_purple_rifle = 0;
        int32_t kills_tank_purple = 0;
        int32_t kills_tank_sky = 0;
        std::string cleared;  // "yyyy-MM-dd" of the latest win of the last stage
        std::vector<int32_t> retry_count = std::vector<int32_t>(stages::kStageCount, 3);

        template <class V>
        void Fields(V&& v) {
            v("saveDataVersion", saveDataVersion);
            v("violetCrystal", violetCrystal);
            v("skyCrystal", skyCrystal);
            v("clearedStages", clearedStages);
            v("upgrade_att", upgrade_att);
            v("upgrade_def", upgrade_def);
            v("upgrade_hp", upgrade_hp);
            v("upgrade_range", upgrade_range);
            v("upgrade_att_spd", upgrade_att_spd);
            v("spent_skyCrystal", spent_skyCrystal);
            v("spent_violetCrystal", spent_violetCrystal);
            v("deployed_robot_purple_club", deployed_robot_purple_club);
            v("deployed_robot_sky_fist", deployed_robot_sky_fist);
            v("deployed_robot_purple_rifle", deployed_robot_purple_rifle);
            v("deployed_tank_purple", deployed_tank_purple);
            v("deployed_tank_sky", deployed_tank_sky);
            v("difficulty", difficulty);
            v("difficulty_selected", difficulty_selected);
            v("lost_robot_purple_club", lost_robot_purple_club);
            v("lost_robot_sky_fist", lost_robot_sky_fist);
            v("lost_robot_purple_rifle", lost_robot_purple_rifle);
            v("lost_tank_purple", lost_tank_purple);
            v("lost_tank_sky", lost_tank_sky);
            v("kills_robot_purple_club", kills_robot_purple_club);
            v("kills_robot_sky_fist", kills_robot_sky_fist);
            v("kills_robot_purple_rifle", kills_robot_purple_rifle);
            v("kills_tank_purple", kills_tank_purple);
            v("kills_tank_sky", kills_tank_sky);
            v("cleared", cleared);
            v("retry_count", retry_count);
        }
    };

    // Base values of one unit type and their growth per upgrade level or difficulty step.
    struct CharacterStat {
        float att = 0;
        float att_gr = 0;
        float def = 0;
        float def_gr = 0;
        float hp = 0;
        float hp_gr = 0;
        float range = 0;
        float range_gr = 0;
        float att_spd = 0;
        float att_spd_gr = 0;
        int32_t price_violet = 0;
        int32_t price_sky = 0;

        template <class V>
        void Fields(V&& v) {
            v("att", att);
            v("att_gr", att_gr);
            v("def", def);
            v("def_gr", def_gr);
            v("hp", hp);
            v("hp_gr", hp_gr);
            v("range", range);
            v("range_gr", range_gr);
            v("att_spd", att_spd);
            v("att_spd_gr", att_spd_gr);
            v("price_violet", price_violet);
            v("price_sky", price_sky);
        }
    };

    struct CharacterEntry {
        std::string id;
        CharacterStat stat;

        template <class V>
        void Fields(V&& v) {
            v("id", id);
            v("stat", stat);
        }
    };

    // The text form of the character table.
    struct CharacterDatabase {
        std::vector<CharacterEntry> characters;

        template <class V>
        void Fields(V&& v) {
            v("characters", characters);
        }
    };

    struct LocalizationItem {
        std::string key;
        std::string value;

        template <class V>
        void Fields(V&& v) {
            v("key", key);
            v("value", value);
        }
    };

    // The text form of one language's texts.
    struct LocalizationData {
        std::vector<LocalizationItem> items;

        template <class V>
        void Fields(V&& v) {
            v("items", items);
        }
    };

    // One stage of the campaign map: its id, the stages that clearing it opens, and its
    // button, "Clear" label and base on the map.
    struct StageData {
        std::string stageId;
        std::vector<std::string> nextStages;
        platform::Ref<platform::Button> stageButton;
        platform::Ref<platform::Text> stageClear;
        platform::Ref<PulseBase> stageBase;
    };

    static platform::Ref<GameManager> Instance;

    const platform::Font* koreanFont = nullptr;
    const platform::Font* globalFont = nullptr;

    std::unordered_map<std::string, CharacterStat> characters;

    std::unique_ptr<SaveData> saveData;

    void Awake() override;
    void Start() override;
    void OnSceneLoaded(const platform::Scene& scene, platform::LoadSceneMode mode);

    // ---- saved progress and record files
    static std::string SavePath();
    void SaveProgress();
    // True once the record file is written; a failure is reported and nothing is archived.
    bool SaveNewRecords();
    std::vector<SaveData> LoadClearedRecords();

    // ---- character table
    void LoadCharacters();

    // ---- languages, texts and fonts
    std::string GetLocalizedText(const std::string& key) const;
    const std::string& GetLangCode() const { return langCode; }
    void SaveLanguage();
    void LoadLanguage(const std::string& langCode);
    void ChangeLanguage();
    void ChangeFontsInScene();
    void ChangeFontsInObject(platform::Object* obj);

    // ---- main screen
    void InitializeUI(bool language_update);

    // ---- dialogs
    void OpenConfirmPanel(const std::string& confirm_what);
    void CloseConfirmPanel();
    void OpenNotificationPanel(const std::string& content, bool DifficultySelection);
    void CloseNotificationPanel();
    void CloseNotificationPanelAndOpenDifficulty();

    // ---- difficulty
    void OpenDifficultyPanel();
    void SelectDifficulty(int x);
    void UpdateDifficulty();

    // ---- developer buttons
    void DevButton_CrystalsCharge();
    void DevButton_LanguageChange();

    // ---- campaign map
    void StagesInitialization();
    void MapPanelUpdate();
    void SelectStage(const std::string& stage_id);
    void GoToCombat(const std::string& stage_id);
    void DevButton_ClearStage(const std::string& stage_id);
    platform::Routine MapPanelControl(bool is_opening, bool button_disable);

    // ---- side panels
    platform::Routine LeftPanelControl(platform::Ref<platform::Object> panel, bool is_opening, bool button_disable);
    void StoryPanelUpdate();
    void SettingsPanelUpdate();
    void SoundOnOff();

    // ---- crystals, upgrades, records, resets
    void UpgradeStat(const std::string& stat);
    void ConsumeCrystal(const std::string& crystal, int32_t price);
    void UpgradesPanelUpdate();
    // A price as the screens show it: plain when the balance covers it, red when not.
    static std::string PriceText(int32_t price, bool affordable);
    // One stat of a unit type at a level: the fight adds growth × level to the base (the
    // cool-down takes it off), the battle's stat panel shows the base and the bonus.
    struct StatTerm {
        float base = 0;
        float growth = 0;
        int level = 0;
    };
    struct StatTerms {
        StatTerm att, def, hp, range, att_spd;
    };
    // The levels: an own unit's are the save's upgrades (0 to the cap), an enemy's all the
    // difficulty (0 to 2), whatever the save says.
    static StatTerms StatTermsOf(const CharacterStat& c, bool ally, const SaveData& save);
    void UpdateRecordsPanel();
    void MakeRecords(const SaveData& save);
    void ClearProgress();
    void StartNewCampaign();

    // The stages of the campaign map in their order, for reading.
    const std::vector<StageData>& Stages() const { return stages; }

    // ---- privacy options
    // The settings panel's "PrivacySettings" button; the main-screen code finds and binds it.
    platform::Ref<platform::Button> PrivacySettingsButton;
    // Whether the privacy button takes clicks (off while the privacy options form is up). Does
    // nothing while no main screen is loaded.
    void PrivacySettingsButtonControl(bool on);

private:
    int32_t max_upgrade = units::kMaxUpgrade;
    int32_t basic_upgrade_price = 50;

    std::unordered_map<std::string, std::string> localizedText;

    // The main screen's interface objects, found anew by every InitializeUI. Panels, the
    // rectangle rt_SizePanel and the transform RecordsTransform are held by their objects.
    using ObjectRef = platform::Ref<platform::Object>;
    using ButtonRef = platform::Ref<platform::Button>;
    using TextRef = platform::Ref<platform::Text>;
    ObjectRef rt_SizePanel;
    ObjectRef MenuPanel;
    ButtonRef StartBattleButton, StoryButton, RecordsButton, SettingsButton;
    ObjectRef CurrentStatePanel;
    TextRef ClearedStagesText, SkyCrystalText, VioletCrystalText;
    ButtonRef UpgradesButton;
    ObjectRef MapPanel;
    ButtonRef CloseMapButton, GoGoButton;
    ObjectRef Map;
    ObjectRef UpgradesPanel;
    TextRef UpgradesTitle;
    ButtonRef CloseUpgradesPanelButton;
    TextRef HPText, AttackText, DefenseText, RangeText, CooldownText;
    TextRef HPText_number, AttackText_number, DefenseText_number, RangeText_number, CooldownText_number;
    ButtonRef UpgradeHPButton, UpgradeAttackButton, UpgradeDefenseButton, UpgradeRangeButton, UpgradeCooldownButton;
    TextRef VioletPriceHP, SkyPriceHP, VioletPriceAttack, SkyPriceAttack, VioletPriceDefense, SkyPriceDefense,
        VioletPriceRange, SkyPriceRange, VioletPriceCooldown, SkyPriceCooldown;
    ObjectRef StoryPanel;
    ObjectRef StoryContent;  // where the story of the language in use goes
    ButtonRef CloseStoryPanelButton;
    TextRef StoryTitle;
    ObjectRef SettingsPanel;
    ButtonRef LanguagesButton, SoundOnOffButton;
    platform::Ref<platform::Image> SoundImage;
    const platform::Sprite* SoundOnImage = nullptr;
    const platform::Sprite* SoundOffImage = nullptr;
    ButtonRef ClearProgressButton, CloseSettingsPanelButton;
    TextRef SettingsTitle;
    ButtonRef ExitGameButton;  // PrivacySettingsButton is public
    ObjectRef CoverPanel, ConfirmPanel;
    TextRef ConfirmTitle, ConfirmContent;
    ButtonRef ConfirmYesButton, ConfirmNoButton;
    ObjectRef RecordsPanel;
    TextRef RecordsTitle;
    ObjectRef RecordsTransform;
    ButtonRef CloseRecordsPanelButton;
    ObjectRef NotificationPanel;
    TextRef NotificationContent;
    ButtonRef OkayButton;
    ObjectRef DifficultyPanel;
    ButtonRef EasyButton, NormalButton, HardButton;
    TextRef DifficultySelection;
    platform::Ref<platform::Image> Difficulty;
    TextRef DifficultyText;
    std::vector<platform::Ref<platform::Object>> LeftPanels;
    std::vector<platform::Ref<platform::Button>> Buttons;
    const platform::Template* RecordsContentPrefab = nullptr;
    ButtonRef DevButton, DevButton_Map, DevButton_language;
    std::vector<std::string> officialLangCodeList{"kor", "eng", "ger", "spa", "fra", "ita"};
    std::string langCode;
    std::string secondLangCode;

    // The campaign map's stages by id, kept in the order they were put in ("Stage_1" first).
    std::vector<StageData> stages;

    void ChooseLanguages();
    void ReadSaveFile();
    bool IsOfficial(const std::string& code) const;
    void ApplyFontRule(platform::Text& text) const;

    // Main screen helpers.
    void FindInterface(bool language_update);
    void SetLabels();
    void BindButtons();
    void StartSlide(platform::Routine routine);
    void SetButtonsInteractable(bool on);
    void RestoreButtonsAfterSlide();
    bool FinishedCampaign() const;
    std::string SecondLanguageName() const;
    StageData* FindStage(const std::string& id);
    void ResetProgress(const std::string& notificationKey);
    bool ArchiveCampaign();
    int32_t UpgradePrice(int32_t level) const;

    // Set when the character table cannot be read: the run cannot go on without it.
    bool startUpFailed_ = false;
    // The number of the record file holding the campaign in saveData, 0 while it has none.
    int archivedRecord_ = 0;
};
