/*
 * Runs one scene's battle from deployment through the fight to its settlement. Start finds the
 * interface and places the enemies; SummonCharacter then adds each unit and books an ally's price
 * in combatInfo. CombatStart opens the fight, Update starts CombatOverCheck at intervals, and that
 * routine ends the fight and opens the results. Spending stays in combatInfo until
 * OpenResultsPanel writes it to the save, so whatever shows or tests the player's crystals before
 * then must subtract it. Missing managers and interface parts are mostly reported and passed over,
 * so pointers are tested at nearly each use.
 */
#include "CombatManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <limits>

#include "GameManager.h"
#include "GridManager.h"
#include "GridSlot.h"
#include "HPBar.h"
#include "HPBarManager.h"
#include "ProjectilePool.h"
#include "OwnUnits.h"
#include "SoundManager.h"
#include "StageLayouts.h"
#include "Unit.h"
#include "platform/EntryPoints.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/io/Template.h"
#include "platform/log/CrashReporter.h"
#include "platform/ui/InterfaceKit.h"

using namespace platform;

namespace {

// The battle manager running the current scene's battle.
Ref<CombatManager> gSceneBattleManager;

const ComponentType<CombatManager> kCombatManagerType("CombatManager", [](auto& t) {
    // A reward pays the player: never negative; the top of the range is saturated where added.
    t.Field("reward_violet", &CombatManager::reward_violet, FieldRange{0, 2147483647.0});
    t.Field("reward_sky", &CombatManager::reward_sky, FieldRange{0, 2147483647.0});
    t.Field("HPBarCanvas", &CombatManager::HPBarCanvas);
});

const char* const kBonusOpen = " <color=#00AA32>(";
const char* const kBonusClose = ")</color>";

// The whole part of a value as the panels show it: truncated toward zero.
long long Whole(float v) {
    // Casting a float that long long cannot hold is undefined, so NaN and the infinities become 0
    // and the rest is clamped to 9.0e18, just below the type's limit of about 9.22e18.
    if (!std::isfinite(v)) return 0;
    constexpr float kLimit = 9.0e18f;
    return static_cast<long long>(std::clamp(v, -kLimit, kLimit));
}

std::string WholeText(float v) { return std::to_string(Whole(v)); }

// The device's local date, "yyyy-MM-dd".
std::string LocalDate() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return {};
    char buffer[16];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d", &local);
    return buffer;
}

void SetAlpha(Image* image, float alpha) {
    if (image) image->color.a = alpha;
}

// The battle's and the save's counters of each own type, in the order of units::kOwnUnits.
struct OwnTypeCounters {
    int32_t CombatManager::CombatInfo::*deployed;
    int32_t GameManager::SaveData::*deployedTotal;
    int32_t GameManager::SaveData::*lost;
    int32_t GameManager::SaveData::*kills;
};
using Info = CombatManager::CombatInfo;
using Save = GameManager::SaveData;
const OwnTypeCounters kOwnTypeCounters[] = {
    {&Info::deployed_robot_purple_club, &Save::deployed_robot_purple_club, &Save::lost_robot_purple_club,
     &Save::kills_robot_purple_club},
    {&Info::deployed_robot_purple_rifle, &Save::deployed_robot_purple_rifle, &Save::lost_robot_purple_rifle,
     &Save::kills_robot_purple_rifle},
    {&Info::deployed_robot_sky_fist, &Save::deployed_robot_sky_fist, &Save::lost_robot_sky_fist,
     &Save::kills_robot_sky_fist},
    {&Info::deployed_tank_purple, &Save::deployed_tank_purple, &Save::lost_tank_purple, &Save::kills_tank_purple},
    {&Info::deployed_tank_sky, &Save::deployed_tank_sky, &Save::lost_tank_sky, &Save::kills_tank_sky},
};
// This catches a missing or surplus row, but not a row in the wrong place: CountersOf pairs the
// two tables by index alone, so a new own type goes to the same position in both.
static_assert(std::size(kOwnTypeCounters) == std::size(units::kOwnUnits));

// Null for an id that is not in units::kOwnUnits. Callers then skip the counting, so such a unit
// can still be placed without touching the statistics.
const OwnTypeCounters* CountersOf(const std::string& id) {
    for (int i = 0; i < units::kOwnUnitCount; ++i)
        if (id == units::kOwnUnits[i].id) return &kOwnTypeCounters[i];
    return nullptr;
}

struct PicturePlace {
    const char* ids[2];
    Vec2 position;
    float size;
};

const PicturePlace kEnemyPictures[] = {
    {{"rhino_big_armor", "rhino_big_rifle"}, {-280, 10}, 150},
    {{"turtle_sniper", nullptr}, {-285, 0}, 150},
    {{"turtle_sword", nullptr}, {-290, 0}, 100},
    {{"rhino_small", "rhino_small_armor"}, {-300, 0}, 100},
    {{"turtle_king", "turtle_general"}, {-280, 0}, 150},
};
const PicturePlace kAllyPictures[] = {
    {{"robot_sky_fist", nullptr}, {280, 0}, 100},
    {{"tank_sky", "tank_purple"}, {290, 0}, 150},
    {{"robot_purple_rifle", "robot_purple_club"}, {290, 0}, 100},
};

// The array size is deduced, so the enemy and the ally table share this search. An id without a
// row changes nothing, so a type whose picture needs its own position and size must be listed.
template <size_t N>
void PlacePicture(Transform* rt, const std::string& id, const PicturePlace (&table)[N]) {
    if (!rt) return;
    for (const PicturePlace& p : table)
        for (const char* name : p.ids)
            if (name && id == name) {
                rt->anchoredPosition = p.position;
                rt->sizeDelta = {p.size, p.size};
                return;
            }
}

}  // namespace

// ---------------------------------------------------------------- shared managers and reports

GameManager* CombatManager::Game() {
    // The save data is tested together with the manager, so callers that get a pointer may use
    // gm->saveData without a test of their own.
    GameManager* gm = GameManager::Instance.get();
    if (gm && gm->saveData) return gm;
    CrashReports::ReportOnce("the battle has no game manager (the game starts in 'Main'); nothing is deployed or placed");
    return nullptr;
}

SoundManager* CombatManager::Sound() {
    if (SoundManager* sound = SoundManager::Instance.get()) return sound;
    CrashReports::ReportOnce("the battle has no sound manager (the game starts in 'Main'); it stays silent");
    return nullptr;
}

// ---------------------------------------------------------------- scene start

void CombatManager::Awake() {
    // A scene that lists its battle manager twice would place every enemy twice: the first
    // one runs the battle, any other is reported and stays off.
    CombatManager* first = gSceneBattleManager.get();
    // Only a manager in the same scene is a rival. One remembered from another scene is replaced,
    // so that a newly loaded battle can take over.
    if (first && first != this && first->object().scene() == object().scene()) {
        CrashReports::ReportOnce("the scene '" + SceneManager::GetActiveScene().name() + "' has more than one battle manager; '" +
                   object().Path() + "' does nothing");
        SetEnabled(false);
        return;
    }
    gSceneBattleManager = this;
}

// The order matters. The HP-bar templates must be loaded before PlaceEnemies, because
// SummonCharacter attaches the bars. FindInterface must run before the unit images are listed, the
// stat panel filled, the buttons bound and the labels written, as all of these use the members it
// sets. The scene name is taken before the layout is chosen by it, and the results later use it
// too.
void CombatManager::Start() {
    GameManager* gm = Game();
    if (gm) gm->ChangeFontsInScene();
    canvas_ = Object::FindWithTag("Canvas");
    if (!canvas_) CrashReports::ReportOnce("the battle screen has no object tagged 'Canvas'");

    HPBar_green_prefab = ResourceLoader::Load<Template>("Prefabs/HPBar_green");
    HPBar_red_prefab = ResourceLoader::Load<Template>("Prefabs/HPBar_red");
    if (!HPBar_green_prefab || !HPBar_red_prefab)
        CrashReports::ReportOnce("the HP-bar templates 'Prefabs/HPBar_green' and 'Prefabs/HPBar_red' cannot both be loaded");

    FindInterface();
    if (!ProjectilePool::Instance) CrashReports::ReportOnce("the battle scene has no ProjectilePool; hits and explosions are not shown");

    // In the order of units::kOwnUnits; the first is chosen at the start.
    UnitButtonImages = {RobotPurpleClub, RobotPurpleRifle, RobotSkyFist, TankPurple, TankSky};
    // The first button keeps the alpha it has on the scene. The others go to 0, which is how
    // SelectUnit marks a type as not chosen.
    for (const auto& image : UnitButtonImages)
        if (image.get() != RobotPurpleClub.get()) SetAlpha(image.get(), 0);

    StatPanelUpdate("robot_purple_club");
    BindButtons();
    WriteLabels();

    combatInfo.reward_violet = reward_violet;
    combatInfo.reward_sky = reward_sky;
    currentSceneName = SceneManager::GetActiveScene().name();
    PlaceEnemies(currentSceneName);

    // MenuPanelControl switches these off for the length of a slide, and SetButtonsAfterMenuSlide
    // decides each one's state afterwards. A button added here without a case there becomes
    // pressable after each slide.
    buttons = {CloseUnitInfoPanelButton, DeployButton, AdvanceButton, RetreatButton};
}

void CombatManager::FindInterface() {
    using CM = CombatManager;
    static const InterfacePart<CM> kParts[] = {
        Part<&CM::MenuPanel>("MenuPanel"),
        Part<&CM::RetreatButton>("MenuPanel/RetreatButton"),
        Part<&CM::AdvanceButton>("MenuPanel/AdvanceButton"),
        Part<&CM::UnitsPanel>("UnitsPanel"),
        Part<&CM::DeployButton>("UnitsPanel/DeployButton"),
        Part<&CM::RobotPurpleClub>("UnitsPanel/RobotPurpleClubButton"),
        Part<&CM::RobotSkyFist>("UnitsPanel/RobotSkyFistButton"),
        Part<&CM::RobotPurpleRifle>("UnitsPanel/RobotPurpleRifleButton"),
        Part<&CM::TankPurple>("UnitsPanel/TankPurpleButton"),
        Part<&CM::TankSky>("UnitsPanel/TankSkyButton"),
        Part<&CM::StatPanel>("UnitsPanel/StatPanel"),
        Part<&CM::UnitNameText>("UnitsPanel/StatPanel/UnitNameText"),
        Part<&CM::HPText>("UnitsPanel/StatPanel/HPText"),
        Part<&CM::AttackText>("UnitsPanel/StatPanel/AttackText"),
        Part<&CM::DefenseText>("UnitsPanel/StatPanel/DefenseText"),
        Part<&CM::RangeText>("UnitsPanel/StatPanel/RangeText"),
        Part<&CM::CooldownText>("UnitsPanel/StatPanel/CooldownText"),
        Part<&CM::HPText_number>("UnitsPanel/StatPanel/HPText_number"),
        Part<&CM::AttackText_number>("UnitsPanel/StatPanel/AttackText_number"),
        Part<&CM::DefenseText_number>("UnitsPanel/StatPanel/DefenseText_number"),
        Part<&CM::RangeText_number>("UnitsPanel/StatPanel/RangeText_number"),
        Part<&CM::CooldownText_number>("UnitsPanel/StatPanel/CooldownText_number"),
        Part<&CM::CurrentVioletCrystal>("UnitsPanel/StatPanel/VioletCrystalText"),
        Part<&CM::CurrentSkyCrystal>("UnitsPanel/StatPanel/SkyCrystalText"),
        Part<&CM::CostText>("UnitsPanel/StatPanel/CostText"),
        Part<&CM::VioletCrystalCost>("UnitsPanel/StatPanel/VioletCrystalCost"),
        Part<&CM::SkyCrystalCost>("UnitsPanel/StatPanel/SkyCrystalCost"),
        Part<&CM::CoverPanel>("CoverPanel"),
        Part<&CM::ConfirmPanel>("ConfirmPanel"),
        Part<&CM::ConfirmTitle>("ConfirmPanel/ConfirmTitle"),
        Part<&CM::ConfirmContent>("ConfirmPanel/ConfirmContent"),
        Part<&CM::ConfirmYesButton>("ConfirmPanel/YesButton"),
        Part<&CM::ConfirmNoButton>("ConfirmPanel/NoButton"),
        Part<&CM::ResultsPanel>("ResultsPanel"),
        Part<&CM::ResultsTitle>("ResultsPanel/ResultsTitle"),
        Part<&CM::Spent>("ResultsPanel/Spent"),
        Part<&CM::Earned>("ResultsPanel/Earned"),
        Part<&CM::SpentViolet>("ResultsPanel/SpentViolet"),
        Part<&CM::SpentSky>("ResultsPanel/SpentSky"),
        Part<&CM::EarnedViolet>("ResultsPanel/EarnedViolet"),
        Part<&CM::EarnedSky>("ResultsPanel/EarnedSky"),
        Part<&CM::HomeButton_victory>("ResultsPanel/HomeButton_victory"),
        Part<&CM::HomeButton_defeat>("ResultsPanel/HomeButton_defeat"),
        Part<&CM::RewardAdButton>("ResultsPanel/RewardAdButton"),
        Part<&CM::Dev_Button>("ResultsPanel/DevButton"),
        Part<&CM::UnitInfoPanel>("UnitInfoPanel"),
        Part<&CM::UnitImage>("UnitInfoPanel/UnitImage"),
        Part<&CM::UnitInfoHP>("UnitInfoPanel/HPText_number"),
        Part<&CM::UnitInfoAttack>("UnitInfoPanel/AttackText_number"),
        Part<&CM::UnitInfoDefense>("UnitInfoPanel/DefenseText_number"),
        Part<&CM::UnitInfoRange>("UnitInfoPanel/RangeText_number"),
        Part<&CM::UnitInfoCooldown>("UnitInfoPanel/CooldownText_number"),
        Part<&CM::CloseUnitInfoPanelButton>("UnitInfoPanel/CloseButton"),
        Part<&CM::UnitInfoPanel_ally>("UnitInfoPanel_Ally"),
        Part<&CM::UnitImage_ally>("UnitInfoPanel_Ally/UnitImage"),
        Part<&CM::UnitInfoHP_ally>("UnitInfoPanel_Ally/HPText_number"),
        Part<&CM::UnitInfoAttack_ally>("UnitInfoPanel_Ally/AttackText_number"),
        Part<&CM::UnitInfoDefense_ally>("UnitInfoPanel_Ally/DefenseText_number"),
        Part<&CM::UnitInfoRange_ally>("UnitInfoPanel_Ally/RangeText_number"),
        Part<&CM::UnitInfoCooldown_ally>("UnitInfoPanel_Ally/CooldownText_number"),
        Part<&CM::CloseUnitInfoPanelButton_ally>("UnitInfoPanel_Ally/CloseButton"),
    };
    // The battle goes on without what is missing; each missing part is reported once.
    if (canvas_)
        FindParts<CM>(*this, canvas_.get(), kParts, [](const std::string& why) { CrashReports::ReportOnce("the battle screen: " + why); });
    rt_UnitImage = UnitImage ? &UnitImage->transform() : nullptr;
    rt_UnitImage_ally = UnitImage_ally ? &UnitImage_ally->transform() : nullptr;
    UpdateTemporaryCrystal();

    // Pressable once the first ally stands on the grid.
    if (Button* advance = AdvanceButton.get()) advance->interactable = false;
    // The action is a plain function pointer, so the lambdas passed below cannot capture anything;
    // they get the manager as their argument instead.
    auto bind = [this](const Ref<Button>& button, const char* name, void (*act)(CM&)) {
        if (Button* b = button.get()) BindClick(*b, this, name, act);
    };
    bind(AdvanceButton, "AdvanceButton", [](CM& cm) { cm.CombatStart(); });
    bind(RetreatButton, "RetreatButton", [](CM& cm) { cm.OpenConfirmPanel("retreat"); });
    bind(DeployButton, "DeployButton", [](CM&) {
        if (GridManager* grid = GridManager::Instance.get()) grid->SpawnUnit();
    });
    bind(CloseUnitInfoPanelButton, "CloseUnitInfoPanel",
         [](CM& cm) { cm.StartCoroutine(cm.UnitInfoPanelControl(false, nullptr)); });
    bind(CloseUnitInfoPanelButton_ally, "CloseUnitInfoPanel_Ally",
         [](CM& cm) { cm.StartCoroutine(cm.UnitInfoPanelControl_Allies(false, nullptr)); });
}

// Image i is tied to units::kOwnUnits[i], so UnitButtonImages must already be filled in that
// order. A missing image or button skips that type only.
void CombatManager::BindButtons() {
    for (int i = 0; i < units::kOwnUnitCount; ++i) {
        Image* image = UnitButtonImages[size_t(i)].get();
        if (!image) continue;
        Button* button = image->GetComponent<Button>();
        const std::string id = units::kOwnUnits[i].id;
        if (!button) {
            CrashReports::ReportOnce("the unit button of '" + id + "' is not a button");
            continue;
        }
        // The handler outlives this loop, so it keeps its own copy of the id and a Ref to the
        // image instead of a raw pointer. SetAlpha accepts null if the image is gone by the time
        // of the press.
        BindClick(*button, this, "SelectUnit", [id, img = Ref<Image>(image)](CombatManager& cm) { cm.SelectUnit(id, img.get()); });
    }
}

// WriteLabels calls this and SetLabel only after Game() has returned a manager, which is why
// Instance is used without a test. A new caller has to make the same check first.
void CombatManager::SetText(Text* text, const std::string& key) {
    if (text) text->text = GameManager::Instance->GetLocalizedText(key);
}

void CombatManager::SetLabel(Button* button, const std::string& key) {
    if (!button) return;
    if (Text* label = button->object().GetComponentInChildren<Text>(true))
        label->text = GameManager::Instance->GetLocalizedText(key);
}

void CombatManager::WriteLabels() {
    GameManager* gm = Game();
    if (!gm) return;
    SetText(HPText.get(), "HP");
    SetText(AttackText.get(), "Attack");
    SetText(DefenseText.get(), "Defense");
    SetText(RangeText.get(), "Range");
    SetText(CooldownText.get(), "Cooldown");
    SetLabel(DeployButton.get(), "DeployButton");
    SetLabel(AdvanceButton.get(), "AdvanceButton");
    SetLabel(RetreatButton.get(), "RetreatButton");
    SetLabel(ConfirmYesButton.get(), "Yes");
    SetLabel(ConfirmNoButton.get(), "No");
    SetText(CostText.get(), "Cost");
    SetText(Spent.get(), "Spent");
    SetText(Earned.get(), "Earned");
    SetLabel(HomeButton_victory.get(), "HomeButton");
    SetLabel(HomeButton_defeat.get(), "HomeButton");
    SetLabel(RewardAdButton.get(), "RewardedAdButton");
    // The information panels name their stats like the stat panel.
    for (const Ref<Object>& panel : {UnitInfoPanel, UnitInfoPanel_ally}) {
        if (!panel) continue;
        for (const char* key : {"HP", "Attack", "Defense", "Range", "Cooldown"}) {
            // One key serves twice: "HP" finds the child "HPText" and is also the localisation
            // key. Renaming the label object therefore leaves it untranslated.
            Transform* label = panel->transform().Find(std::string(key) + "Text");
            if (label) SetText(label->object().GetComponent<Text>(), key);
        }
    }

    Transform* instruction = canvas_ ? canvas_->transform().Find("DragInstruction") : nullptr;
    Text* text = instruction ? instruction->object().GetComponentInChildren<Text>(true) : nullptr;
    if (!text) {
        CrashReports::ReportOnce("the battle screen has no 'DragInstruction' text");
        return;
    }
    text->text = gm->GetLocalizedText("DragInstruction");
    // Four languages get a font size of their own; with any other the text keeps the size it has
    // on the scene.
    const std::string& lang = gm->GetLangCode();
    if (lang == "fra" || lang == "ita")
        text->fontSize = 34;
    else if (lang == "ger")
        text->fontSize = 30;
    else if (lang == "spa")
        text->fontSize = 36;
}

// ---------------------------------------------------------------- deployment and costs

void CombatManager::SelectUnit(const std::string& unit_id, Image* img) {
    if (SoundManager* sound = Sound()) sound->PlayUISound("click");
    StatPanelUpdate(unit_id);
    // All marks are cleared before the chosen one is set. The chosen image is itself in this list,
    // so the reverse order would wipe its mark out.
    for (const auto& image : UnitButtonImages) SetAlpha(image.get(), 0);
    SetAlpha(img, 1);
    if (GridManager* grid = GridManager::Instance.get()) {
        grid->selected_unit_id = unit_id;
        grid->MoveSpawnSpotDown(true);
    }
}

// Both currencies must cover the price after this battle's spending: with 500 saved and 300 spent,
// a price of 200 still passes and 201 does not. The subtraction is done in 64 bits, so it cannot
// overflow. Without a manager or a row in the character table the answer is no.
bool CombatManager::IsAffordable(const std::string& unit_id) {
    GameManager* gm = Game();
    if (!gm) return false;
    auto it = gm->characters.find(unit_id);
    if (it == gm->characters.end()) return false;
    int64_t violetLeft = int64_t(gm->saveData->violetCrystal) - combatInfo.spent_violet;
    int64_t skyLeft = int64_t(gm->saveData->skyCrystal) - combatInfo.spent_sky;
    return violetLeft >= it->second.price_violet && skyLeft >= it->second.price_sky;
}

// Shows the stats and prices of one type and decides whether it can be deployed. Without a manager
// or a table row the price is unknown, so the deploy button is switched off before returning.
void CombatManager::StatPanelUpdate(const std::string& unit_id) {
    GameManager* gm = Game();
    if (!gm) {
        if (Button* deploy = DeployButton.get()) deploy->interactable = false;
        return;
    }
    if (Text* name = UnitNameText.get()) name->text = gm->GetLocalizedText(unit_id);
    auto it = gm->characters.find(unit_id);
    if (it == gm->characters.end()) {
        CrashReports::ReportOnce("the character table has no unit '" + unit_id + "'");
        if (Button* deploy = DeployButton.get()) deploy->interactable = false;
        return;
    }
    const GameManager::CharacterStat& s = it->second;
    const GameManager::SaveData& save = *gm->saveData;

    const GameManager::StatTerms terms = GameManager::StatTermsOf(s, true, save);
    // The growth is cut to a whole number before it is multiplied: base 120.7 with growth 5.5 at
    // level 3 shows 120 and a bonus of +15, not +16. At level 0 no bonus is written.
    auto whole = [](Text* text, const GameManager::StatTerm& t) {
        if (!text) return;
        std::string value = WholeText(t.base);
        if (t.level > 0) value += kBonusOpen + std::string("+") + std::to_string(t.level * Whole(t.growth)) + kBonusClose;
        text->text = value;
    };
    whole(AttackText_number.get(), terms.att);
    whole(DefenseText_number.get(), terms.def);
    whole(HPText_number.get(), terms.hp);

    // Here the growth is multiplied first and the product rounded, so 0.05 at level 3 shows 0.15.
    // The sign is passed in because the bonus itself is formatted without one.
    auto decimal = [](Text* text, const GameManager::StatTerm& t, const char* sign) {
        if (!text) return;
        std::string value = FormatFloat(t.base);
        if (t.level > 0) value += kBonusOpen + std::string(sign) + FormatFloat(t.growth * float(t.level)) + kBonusClose;
        text->text = value;
    };
    decimal(RangeText_number.get(), terms.range, "+");
    // The cool-down's bonus shortens it.
    decimal(CooldownText_number.get(), terms.att_spd, "-");

    int64_t violetLeft = int64_t(save.violetCrystal) - combatInfo.spent_violet;
    int64_t skyLeft = int64_t(save.skyCrystal) - combatInfo.spent_sky;
    bool violet = violetLeft >= s.price_violet;
    bool sky = skyLeft >= s.price_sky;
    if (Text* t = VioletCrystalCost.get()) t->text = GameManager::PriceText(s.price_violet, violet);
    if (Text* t = SkyCrystalCost.get()) t->text = GameManager::PriceText(s.price_sky, sky);
    // A unit button pressed while the units panel slides away must not bring placing back.
    if (Button* deploy = DeployButton.get()) deploy->interactable = violet && sky && combatInfo.deploying();
}

// With 1000 saved and 150 spent this shows 850, and the save stays untouched. Nothing refreshes
// the texts by itself, so code that changes the spending calls this afterwards, as SummonCharacter
// does.
void CombatManager::UpdateTemporaryCrystal() {
    GameManager* gm = Game();
    if (!gm) return;
    if (Text* t = CurrentVioletCrystal.get())
        t->text = std::to_string(int64_t(gm->saveData->violetCrystal) - combatInfo.spent_violet);
    if (Text* t = CurrentSkyCrystal.get()) t->text = std::to_string(int64_t(gm->saveData->skyCrystal) - combatInfo.spent_sky);
}

// Places one unit and enters it on the side named by the object's tag, not by its id. Without a
// template it loads one by name: robot_sky_fist comes from Prefabs/robot_sky_fist_prefab. Null
// means that nothing was placed. An object tagged for neither side is returned, but joins no list
// and costs nothing. An ally's price is booked here without being tested; IsAffordable is the
// separate test.
Unit* CombatManager::SummonCharacter(const std::string& id, Vec3 position, const Template* unit_prefab) {
    GameManager* gm = Game();
    if (!gm) return nullptr;
    // Both sides share the limit, so the enemies placed at the start reduce the room left for
    // allies.
    if (combatInfo.allies.size() + combatInfo.enemies.size() >= maxUnitsPerBattle) {
        CrashReports::ReportOnce("the battle already has " + std::to_string(maxUnitsPerBattle) + " units; no more are placed");
        return nullptr;
    }
    // Only a unit of a side takes its row of the table; one of neither side needs none.
    auto stat = gm->characters.find(id);
    // Whether the missing row matters depends on the tag, which is readable only once the object
    // exists. The miss is therefore kept and reported later: when the template fails to load, or
    // when the object proves to belong to a side.
    const bool known = stat != gm->characters.end();
    auto unknown = [&]() -> Unit* {
        CrashReports::ReportOnce("the character table has no unit '" + id + "'; none is placed");
        return nullptr;
    };
    const std::string path = "Prefabs/" + id + "_prefab";
    auto loaded = unit_prefab ? Result<const Template*>(unit_prefab) : ResourceLoader::TryLoad<Template>(path);
    const Template* tmpl = loaded.valueOr(nullptr);
    if (!tmpl) {
        if (!known) return unknown();
        const std::string why = loaded.notFound() ? std::string() : loaded.error();
        CrashReports::ReportOnce("the unit template '" + path + "' cannot be loaded" + (why.empty() ? "" : ": " + why) +
                   "; none is placed");
        return nullptr;
    }
    Object* obj = Object::Instantiate(*tmpl, position);
    Unit* u = obj ? obj->GetComponent<Unit>() : nullptr;
    if (!u) {
        CrashReports::ReportOnce("the unit template '" + tmpl->path + "' does not make a unit; none is placed");
        if (obj) Object::Destroy(obj);
        return nullptr;
    }
    if (!known && (obj->CompareTag("Ally") || obj->CompareTag("Enemy"))) {
        Object::Destroy(obj);
        return unknown();
    }

    if (obj->CompareTag("Ally")) {
        u->InitializeIdAndIdentity(id, true);
        combatInfo.allies.push_back(u);
        AttachHPBar(*u, HPBar_green_prefab, {-u->adjust_x, 0.7f - u->adjust_y, 0});
        // The spending is booked before the refreshes below because both subtract it.
        // StatPanelUpdate thereby also switches the deploy button off once the selected type costs
        // more than what is left.
        combatInfo.spent_violet = SaturatingAdd(combatInfo.spent_violet, stat->second.price_violet);
        combatInfo.spent_sky = SaturatingAdd(combatInfo.spent_sky, stat->second.price_sky);
        ManageDeployedUnit(id, true);
        if (GridManager* grid = GridManager::Instance.get()) StatPanelUpdate(grid->selected_unit_id);
        UpdateTemporaryCrystal();
        if (Button* advance = AdvanceButton.get()) advance->interactable = true;
    } else if (obj->CompareTag("Enemy")) {
        u->InitializeIdAndIdentity(id, false);
        combatInfo.enemies.push_back(u);
        // The enemy is shifted by its adjustment, and the bar's offset takes the same amount off
        // again. With adjust_y 0.2 the unit rises by 0.2 and the offset is 0.5 plus e, so the sum
        // stays 0.7 plus e above the layout's position.
        obj->transform().SetPosition({position.x + u->adjust_x, position.y + u->adjust_y, position.z});
        // Bars clear the taller heads of a few types.
        float e = 0;
        if (id == "rhino_big_rifle")
            e = 0.15f;
        else if (id == "turtle_sniper")
            e = -0.2f;
        else if (id == "turtle_king" || id == "turtle_general")
            e = 0.35f;
        AttachHPBar(*u, HPBar_red_prefab, {-u->adjust_x, 0.7f - u->adjust_y + e, 0});
    }
    return u;
}

// A bar is optional: on each failure the method returns after the report, and the unit stays in
// the battle without one. A bar object that turns out to have no HPBar is destroyed so that it
// does not linger on the canvas.
void CombatManager::AttachHPBar(Unit& u, const Template* prefab, Vec3 offset) {
    if (!prefab) return;  // reported at start
    Object* canvas = HPBarCanvas.get();
    if (!canvas) {
        CrashReports::ReportOnce("the battle manager has no HPBarCanvas; units get no HP bars");
        return;
    }
    Object* barObject = Object::Instantiate(*prefab, &canvas->transform());
    HPBar* bar = barObject ? barObject->GetComponent<HPBar>() : nullptr;
    if (!bar) {
        CrashReports::ReportOnce("the HP-bar template '" + prefab->path + "' does not make an HP bar");
        if (barObject) Object::Destroy(barObject);
        return;
    }
    bar->InitSettings(offset, &u.transform(), u.width == 2 ? 90.0f : 50.0f);
    if (HPBarManager* bars = HPBarManager::Instance.get())
        bars->Register(bar);
    else
        CrashReports::ReportOnce("the battle has no HP-bar manager; HP bars stay hidden");
}

// With plus false the count drops by one, which undoes an earlier deployment of that type. An id
// without counters changes nothing.
void CombatManager::ManageDeployedUnit(const std::string& id, bool plus) {
    if (const OwnTypeCounters* c = CountersOf(id))
        combatInfo.*(c->deployed) = SaturatingAdd(combatInfo.*(c->deployed), plus ? 1 : -1);
}

std::string CombatManager::FormatFloat(float value) {
    float v = value * 100.0f;
    // Tested after the scaling, so a finite value that overflows when multiplied by 100 also gives
    // "0".
    if (!std::isfinite(v)) return "0";
    float r;
    float whole = std::trunc(v);
    float fraction = v - whole;
    // An exact half goes to the even neighbour: 1.125 becomes 112.5, and as 112 is even the result
    // is 1.12, while 1.375 becomes 137.5 and goes up to 1.38. Everything else rounds to the
    // nearest hundredth.
    bool even = std::fmod(whole, 2.0f) == 0;
    if (v >= 0)
        r = fraction == 0.5f ? (even ? whole : whole + 1) : std::floor(v + 0.5f);
    else
        r = fraction == -0.5f ? (even ? whole : whole - 1) : std::ceil(v - 0.5f);
    float result = r / 100.0f;
    // to_chars ignores the process's locale: the separator is a point in every language.
    char buffer[64];
    // The largest possible result is about 3.4e36, which is 37 digits, so with sign, point and two
    // decimals it fits the buffer. If the conversion failed, the string would be empty.
    auto written = std::to_chars(buffer, buffer + sizeof buffer, double(result), std::chars_format::fixed, 2);
    std::string s(buffer, written.ec == std::errc{} ? written.ptr : buffer);
    // "0.##": no trailing zeros, no separator without decimals.
    if (size_t dot = s.find('.'); dot != std::string::npos) {
        // In "2.50" the last character that is not a zero is the 5, which leaves "2.5". In "3.00"
        // it is the point itself, so the point goes too.
        size_t end = s.find_last_not_of('0');
        s.erase(end == dot ? dot : end + 1);
    }
    // A small negative such as -0.001 rounds to "-0.00", which the trimming turns into "-0".
    if (s == "-0") s = "0";
    return s;
}

// ---------------------------------------------------------------- enemy layouts

void CombatManager::PlaceEnemies(const std::string& sceneName) {
    auto summon = [this](const char* id, float x, float y) { SummonCharacter(id, {x, y, 0}, nullptr); };
    // Stages count from 1 and layouts from 0, so "Stage_3" takes kLayouts[2]. The whole name must
    // match; in a scene with any other name no enemy is placed.
    for (int n = 1; n <= stages::kStageCount; ++n) {
        if (sceneName != "Stage_" + std::to_string(n)) continue;
        stages::PlayLayout(
            stages::kLayouts[n - 1], [this](const stages::EnemySquad& s) { MakeSquad_Six(s.x, s.y, s.boss); }, summon);
        return;
    }
}

void CombatManager::MakeSquad_Six(float start_x, float start_y, const std::string& boss) {
    stages::PlaySquad(start_x, start_y, boss,
                      [this](const char* id, float x, float y) { SummonCharacter(id, {x, y, 0}, nullptr); });
}

// ---------------------------------------------------------------- battle start

void CombatManager::CombatStart() {
    GridManager* grid = GridManager::Instance.get();
    // Once per battle, never while a placed unit is in the player's hand, never without allies.
    if (!combatInfo.deploying() || (grid && grid->isUnitDragging) || combatInfo.allies.empty()) return;
    if (SoundManager* sound = Sound()) {
        sound->PlayBGM("bgm_battle");
        sound->PlayUISound("click");
    }
    StartCoroutine(HideUnitsPanel());
    StartCoroutine(MenuPanelControl());
    if (grid)
        for (const auto& ref : grid->grid)
            if (GridSlot* cell = ref.get()) cell->object().SetActive(false);
    for (const auto& list : {&combatInfo.allies, &combatInfo.enemies})
        for (const auto& ref : *list)
            if (Unit* u = ref.get()) u->SetColliderTrigger(false);
    ReserveBattleRoutines();
    // Set last, because Update starts end checks as soon as it is true. By then the colliders are
    // switched and the routine frames reserved.
    combatInfo.combat_start = true;
}

void CombatManager::ReserveBattleRoutines() {
    // Every unit dies at most once and has at most one shell in the air (a shell lands long
    // before the next shot), so the routine frames for all of them at once, made here and
    // handed back, keep the fight off the heap.
    std::vector<Routine> frames;
    // Two routines for each unit and one end check: 20 allies and 30 enemies need room for 101.
    // The routines are not handed to StartCoroutine; they only have to exist at the same time, and
    // they go when this vector does.
    frames.reserve(2 * (combatInfo.allies.size() + combatInfo.enemies.size()) + 1);
    for (const auto& list : {&combatInfo.allies, &combatInfo.enemies})
        for (const auto& ref : *list)
            if (Unit* u = ref.get()) {
                frames.push_back(u->DestroyCharacterCoroutine());
                frames.push_back(u->TankAttackCoroutine());
            }
    frames.push_back(CombatOverCheck());
}

void CombatManager::Update() {
    if (!combatInfo.combat_start) return;
    timer += Time::deltaTime();
    // A check starts roughly every two seconds of battle. One that finds a side dead clears
    // combat_start after 0.55 seconds, well before the next would be due, so two checks do not
    // normally settle the same battle side by side.
    if (timer > 2) {
        timer = 0;
        StartCoroutine(CombatOverCheck());
    }
}

// A reference that yields null counts as dead, and an empty list has nobody alive, so a side
// without units has lost.
bool CombatManager::AliveCheck(const std::vector<Ref<Unit>>& unitList) {
    for (const auto& ref : unitList)
        if (const Unit* u = ref.get(); u && !u->unitStat.is_dead) return true;
    return false;
}

// Waits 0.15, then 0.4, then the remaining 0.45 seconds, one second in all. The music follows the
// state after the first wait, combat_start falls after the second, and the result is read after
// the third. A check that finds both sides alive at the start ends at once and changes nothing.
Routine CombatManager::CombatOverCheck() {
    float wait_seconds = 1;
    if (AliveCheck(combatInfo.allies) && AliveCheck(combatInfo.enemies)) co_return;
    co_await Seconds(0.15f);
    {
        bool enemiesLive = AliveCheck(combatInfo.enemies), alliesLive = AliveCheck(combatInfo.allies);
        if (SoundManager* sound = Sound()) {
            if (!enemiesLive)
                sound->PlayBGM("bgm_battle_end_win");
            else if (!alliesLive)
                sound->PlayBGM("bgm_battle_end_lose");
        }
    }
    co_await Seconds(0.4f);
    wait_seconds = wait_seconds - 0.55f;
    // From here on units stop acting and no further check starts.
    combatInfo.combat_start = false;
    combatInfo.combat_ended = true;
    co_await Seconds(wait_seconds);
    // The outcome is taken now: a side that lost its last unit meanwhile still counts.
    bool enemiesLive = AliveCheck(combatInfo.enemies), alliesLive = AliveCheck(combatInfo.allies);
    if (enemiesLive && alliesLive) co_return;
    // Living enemies alone decide a defeat. If both sides are dead the battle is won, and the
    // music above agrees because it tests the enemies first.
    if (enemiesLive) {
        LogStageEvent("StageFail");
        OpenResultsPanel(false);
        co_return;
    }
    if (GameManager* gm = Game()) {
        // A stage is entered once however often it is won. The change is written out by the
        // SaveProgress call in OpenResultsPanel, which runs next.
        auto& cleared = gm->saveData->clearedStages;
        if (std::find(cleared.begin(), cleared.end(), currentSceneName) == cleared.end())
            cleared.push_back(currentSceneName);
        if (currentSceneName == "Stage_21") gm->saveData->cleared = LocalDate();
    }
    LogStageEvent("StageClear");
    OpenResultsPanel(true);
}

void CombatManager::LogStageEvent(const char* name) {
    GameManager* gm = Game();
    int64_t difficulty = gm ? gm->saveData->difficulty : 0;
    Analytics::LogEvent(name, {{"StageName", currentSceneName}, {"Difficulty", difficulty}});
}

// ---------------------------------------------------------------- results, refund and replay

void CombatManager::ShowNumber(const Ref<Text>& text, int32_t value) {
    if (Text* t = text.get()) t->text = std::to_string(value);
}

// Books the battle into the save and shows the result. With 1000 crystals saved, 300 spent and a
// reward of 500, a victory goes to 1500 and then 1200; a defeat goes to 700 and offers the refund
// button. Without a game manager the panel still opens, but nothing is booked.
void CombatManager::OpenResultsPanel(bool victory) {
    // A battle is settled into the save once.
    if (settled_) return;
    settled_ = true;
    defeated_ = !victory;
    GameManager* gm = Game();
    SoundManager* sound = Sound();
    if (sound) sound->PlayUISound("resultspanelsound");
    if (Object* cover = CoverPanel.get()) cover->SetActive(true);
    // The listeners run later, possibly when this manager no longer exists. They hold a Ref and
    // test it at the press instead of capturing the raw pointer.
    Ref<CombatManager> self = this;
    if (Button* dev = Dev_Button.get()) {
        dev->onClick.RemoveAllListeners();
        dev->onClick.AddListener([self, victory] {
            if (CombatManager* cm = self.get()) cm->DevButton(victory);
        });
    }
    if (Text* title = ResultsTitle.get(); title && gm) title->text = gm->GetLocalizedText(victory ? "Victory" : "Defeat");
    ShowNumber(SpentViolet, combatInfo.spent_violet);
    ShowNumber(SpentSky, combatInfo.spent_sky);
    auto goHome = [self] {
        if (SoundManager* s = SoundManager::Instance.get()) s->PlaySceneChangeUI();
        if (self) SceneManager::LoadScene("Main");
    };
    if (victory) {
        ShowNumber(EarnedViolet, combatInfo.reward_violet);
        ShowNumber(EarnedSky, combatInfo.reward_sky);
        if (gm) {
            gm->saveData->violetCrystal = SaturatingAdd(gm->saveData->violetCrystal, combatInfo.reward_violet);
            gm->saveData->skyCrystal = SaturatingAdd(gm->saveData->skyCrystal, combatInfo.reward_sky);
        }
        if (Button* home = HomeButton_victory.get()) {
            home->object().SetActive(true);
            home->onClick.AddListener(goHome);
        }
        if (Button* home = HomeButton_defeat.get()) home->object().SetActive(false);
        if (Button* recover = RewardAdButton.get()) recover->object().SetActive(false);
    } else {
        ShowNumber(EarnedViolet, 0);
        ShowNumber(EarnedSky, 0);
        if (Button* home = HomeButton_victory.get()) home->object().SetActive(false);
        if (Button* home = HomeButton_defeat.get()) home->object().SetActive(true);
        if (Button* recover = RewardAdButton.get()) {
            recover->object().SetActive(true);
            recover->interactable = true;
        }
        if (Button* home = HomeButton_defeat.get()) home->onClick.AddListener(goHome);
        if (Button* recover = RewardAdButton.get())
            recover->onClick.AddListener([self] {
                if (CombatManager* cm = self.get()) cm->RecoverLostCrystals();
            });
    }
    if (gm) {
        GameManager::SaveData& save = *gm->saveData;
        // The cast comes before the minus sign, so the negation is done in 64 bits, where no
        // 32-bit amount can overflow.
        save.violetCrystal = SaturatingAdd(save.violetCrystal, -int64_t(combatInfo.spent_violet));
        save.skyCrystal = SaturatingAdd(save.skyCrystal, -int64_t(combatInfo.spent_sky));
        // Totals read from a save may already stand at the top of their range.
        auto add = [](int32_t& total, int32_t n) { total = SaturatingAdd(total, n); };
        add(save.spent_violetCrystal, combatInfo.spent_violet);
        add(save.spent_skyCrystal, combatInfo.spent_sky);
        for (const OwnTypeCounters& c : kOwnTypeCounters) add(save.*(c.deployedTotal), combatInfo.*(c.deployed));
        for (const auto& ref : combatInfo.allies) {
            const Unit* u = ref.get();
            const OwnTypeCounters* c = u ? CountersOf(u->unitStat.character_id) : nullptr;
            if (!c) continue;
            // Kills count for each ally still referenced, dead or alive; a loss is added only for
            // the dead.
            add(save.*(c->kills), u->unitStat.kills);
            if (u->unitStat.is_dead) add(save.*(c->lost), 1);
        }
        // Saved before the panel appears, so leaving or replaying from it starts from a settled
        // save.
        gm->SaveProgress();
    }
    if (Object* panel = ResultsPanel.get()) panel->SetActive(true);
}

// Returns what a lost battle cost: after 300 spent, 300 go back into the save and are shown as
// earned. The recovered flag blocks a second payment here and also tells DevButton to leave the
// refund out. A refused press only switches the button off.
void CombatManager::RecoverLostCrystals() {
    Button* recover = RewardAdButton.get();
    // Only the spending of a settled defeat comes back, and only once.
    if (recovered || !settled_ || !defeated_) {
        if (recover) recover->interactable = false;
        return;
    }
    if (SoundManager* sound = Sound()) sound->PlayUISound("click");
    if (GameManager* gm = Game()) {
        gm->saveData->violetCrystal = SaturatingAdd(gm->saveData->violetCrystal, combatInfo.spent_violet);
        gm->saveData->skyCrystal = SaturatingAdd(gm->saveData->skyCrystal, combatInfo.spent_sky);
        gm->SaveProgress();
    }
    ShowNumber(EarnedViolet, combatInfo.spent_violet);
    ShowNumber(EarnedSky, combatInfo.spent_sky);
    recovered = true;
    if (recover) recover->interactable = false;
}

// Reverses the crystals booked by OpenResultsPanel and loads the same stage again. In a victory
// that settled 1000 at 1200 with 300 spent and 500 earned, the 300 come back and the 500 are taken
// off, which gives 1000 again. After a defeat only the spending is returned.
void CombatManager::DevButton(bool victory) {
    // Once per battle, and only for a battle the results have settled.
    if (!settled_ || replaying_) return;
    replaying_ = true;
    if (GameManager* gm = Game()) {
        GameManager::SaveData& save = *gm->saveData;
        // A defeat whose spending was already refunded is not refunded again.
        if (!recovered) {
            save.violetCrystal = SaturatingAdd(save.violetCrystal, combatInfo.spent_violet);
            save.skyCrystal = SaturatingAdd(save.skyCrystal, combatInfo.spent_sky);
        }
        if (victory) {
            save.violetCrystal = SaturatingAdd(save.violetCrystal, -int64_t(combatInfo.reward_violet));
            save.skyCrystal = SaturatingAdd(save.skyCrystal, -int64_t(combatInfo.reward_sky));
            std::erase(save.clearedStages, currentSceneName);
        }
        // Set here as well, so the refund button cannot pay the same spending again before the
        // scene changes.
        recovered = true;
        gm->SaveProgress();
    }
    SceneManager::LoadScene(currentSceneName);
}

// ---------------------------------------------------------------- retreat

void CombatManager::OpenConfirmPanel(const std::string& confirm_what) {
    // Leaving for free is a choice of the deployment only.
    if (confirm_what != "retreat" || !combatInfo.deploying()) return;
    GameManager* gm = Game();
    if (Object* cover = CoverPanel.get()) cover->SetActive(true);
    Ref<CombatManager> self = this;
    // The panel can be opened several times in one deployment. Without removing the old listeners
    // of both buttons, a press would run one handler for each opening so far.
    if (Button* no = ConfirmNoButton.get()) no->onClick.RemoveAllListeners();
    if (SoundManager* sound = Sound()) sound->PlayUISound("click");
    if (Button* no = ConfirmNoButton.get())
        no->onClick.AddListener([self] {
            if (CombatManager* cm = self.get()) cm->CloseConfirmPanel(true);
        });
    if (Text* title = ConfirmTitle.get()) title->text.clear();
    if (Text* content = ConfirmContent.get(); content && gm) content->text = gm->GetLocalizedText("RetreatContent");
    if (Button* yes = ConfirmYesButton.get()) {
        yes->onClick.RemoveAllListeners();
        yes->onClick.AddListener([self] {
            if (CombatManager* cm = self.get()) cm->RetreatToHome();
        });
    }
    if (Object* panel = ConfirmPanel.get()) panel->SetActive(true);
}

void CombatManager::CloseConfirmPanel(bool close_cover) {
    if (Object* panel = ConfirmPanel.get()) panel->SetActive(false);
    if (close_cover)
        if (Object* cover = CoverPanel.get()) cover->SetActive(false);
}

void CombatManager::RetreatToHome() {
    // Nothing is charged: the spending never left the battle.
    if (SoundManager* sound = Sound()) sound->PlaySceneChangeUI();
    SceneManager::LoadScene("Main");
}

// ---------------------------------------------------------------- panels

Routine CombatManager::HideUnitsPanel() {
    if (!UnitsPanel) return {};
    // The target is the present x mirrored about zero, so a panel at 200 slides to -200. A second
    // call would bring it back; the guard in CombatStart prevents that.
    const Vec2 p = UnitsPanel->transform().anchoredPosition;
    return Slide({{{UnitsPanel, {-p.x, p.y}}}});
}

// Works out each state anew instead of restoring the one from before the slide, because the fight
// may have begun or the crystals changed in the meantime.
void CombatManager::SetButtonsAfterMenuSlide() {
    // Deploying, advancing and retreating belong to the deployment; the deploy button also
    // needs the money for the selected type.
    const bool deploying = combatInfo.deploying();
    GridManager* grid = GridManager::Instance.get();
    for (const auto& ref : buttons) {
        Button* b = ref.get();
        if (!b) continue;
        if (b == AdvanceButton.get())
            b->interactable = deploying && !combatInfo.allies.empty();
        else if (b == DeployButton.get())
            b->interactable = deploying && grid && IsAffordable(grid->selected_unit_id);
        else if (b == RetreatButton.get())
            b->interactable = deploying;
        else
            b->interactable = true;
    }
}

// This is a plain function that returns Slide's routine, so the buttons go off at the call itself.
// The target mirrors the panel's y, so the same call hides and shows it: from -80 to 80, and next
// time back. Buttons left on could start a second slide from a point halfway, whose mirror image
// is the wrong place.
Routine CombatManager::MenuPanelControl() {
    for (const auto& ref : buttons)
        if (Button* b = ref.get()) b->interactable = false;
    const Vec2 p = MenuPanel ? MenuPanel->transform().anchoredPosition : Vec2{};
    // The buttons come back also when the panel went away on the way.
    return Slide({{{MenuPanel, {p.x, -p.y}}}}, [self = Ref<CombatManager>(this)](bool) {
        if (CombatManager* cm = self.get()) cm->SetButtonsAfterMenuSlide();
    });
}

// Fills the panel of the unit's side from its current stats. If the picture cannot be loaded the
// old sprite stays, the miss is reported and the numbers are still written.
void CombatManager::ShowUnitInfo(Unit& u, bool ally) {
    const Unit::UnitStat& s = u.unitStat;
    Image* picture = ally ? UnitImage_ally.get() : UnitImage.get();
    const std::string path = "Sprites/UnitImages/" + s.character_id;
    if (const Sprite* sprite = ResourceLoader::Load<Sprite>(path)) {
        if (picture) picture->sprite = sprite;
    } else {
        CrashReports::ReportOnce("the unit picture '" + path + "' is missing");
    }
    if (ally)
        PlacePicture(rt_UnitImage_ally, s.character_id, kAllyPictures);
    else
        PlacePicture(rt_UnitImage, s.character_id, kEnemyPictures);
    Text* hp = ally ? UnitInfoHP_ally.get() : UnitInfoHP.get();
    if (hp) {
        // Set in both cases because the panel is reused: after an enemy with 999 or more HP, a
        // weaker one needs the larger size back.
        if (!ally) hp->fontSize = s.max_hp >= 999 ? 32.0f : 40.0f;
        hp->text = WholeText(s.hp) + " / " + WholeText(s.max_hp);
    }
    if (Text* t = ally ? UnitInfoAttack_ally.get() : UnitInfoAttack.get()) t->text = WholeText(s.att);
    if (Text* t = ally ? UnitInfoDefense_ally.get() : UnitInfoDefense.get()) t->text = WholeText(s.def);
    if (Text* t = ally ? UnitInfoRange_ally.get() : UnitInfoRange.get()) t->text = FormatFloat(s.range);
    if (Text* t = ally ? UnitInfoCooldown_ally.get() : UnitInfoCooldown.get()) t->text = FormatFloat(s.att_spd);
}

Routine CombatManager::UnitInfoPanelControl(bool opening, Ref<Unit> unit) {
    return SlideUnitInfoPanel(false, opening, std::move(unit));
}

Routine CombatManager::UnitInfoPanelControl_Allies(bool opening, Ref<Unit> unit) {
    // During the deployment a press on an own unit starts a drag instead.
    if (combatInfo.deploying()) return {};
    return SlideUnitInfoPanel(true, opening, std::move(unit));
}

// The enemy and the ally information panels slide the same way, each with its own flag and
// selection; only the enemy panel trades places with the menu panel during the deployment.
Routine CombatManager::SlideUnitInfoPanel(bool ally, bool opening, Ref<Unit> unit) {
    bool& moving = ally ? is_moving_ally : is_moving;
    Ref<Unit>& selected = ally ? selected_ally : selectedUnit;
    // One slide at a time for each panel. The target is the mirror of the present y, so a call
    // halfway would aim at the wrong place and leave the panel neither open nor closed.
    if (moving) return {};
    Ref<Object> panel = ally ? UnitInfoPanel_ally : UnitInfoPanel;
    if (!panel) return {};
    const Vec2 p = panel->transform().anchoredPosition;
    if (Unit* u = unit.get(); opening && u) {
        if (u->unitStat.is_dead) return {};
        selected = u;
        ShowUnitInfo(*u, ally);
        // The sign of y is the only record of the state: below zero the panel is open. Sliding now
        // would close it, so only the content changes.
        if (p.y < 0) return {};  // already open: new content, no slide
        if (SoundManager* sound = Sound()) sound->PlayUISound("click");
    } else {
        // Without a selection UpdateUnitHP no longer writes into this panel.
        selected = nullptr;
    }
    moving = true;
    if (!ally && combatInfo.deploying()) StartCoroutine(MenuPanelControl());
    // This callback runs after the method has returned, perhaps after the manager is gone. It
    // therefore finds the flag again through a Ref and does not capture the local reference.
    return Slide({{{panel, {p.x, -p.y}}}}, [self = Ref<CombatManager>(this), ally](bool) {
        if (CombatManager* cm = self.get()) (ally ? cm->is_moving_ally : cm->is_moving) = false;
    });
}

// Writes only if the unit is the one selected in its own side's panel, so it can be called for any
// unit. HP below zero is shown as 0: -12.5 of 300 reads "0 / 300".
void CombatManager::UpdateUnitHP(Unit* unit) {
    if (!unit) return;
    Text* target = nullptr;
    if (unit == selectedUnit.get() && !unit->unitStat.is_ally)
        target = UnitInfoHP.get();
    else if (unit == selected_ally.get() && unit->unitStat.is_ally)
        target = UnitInfoHP_ally.get();
    if (!target) return;
    long long hp = std::max(0LL, Whole(unit->unitStat.hp));
    target->text = std::to_string(hp) + " / " + WholeText(unit->unitStat.max_hp);
}

void CombatManager::DisableAdvanceButton() {
    if (Button* advance = AdvanceButton.get()) advance->interactable = false;
}

// ---------------------------------------------------------------- target search

namespace {

// Keeps a living target within range; true when it was kept.
bool KeepTarget(Unit& me) {
    Unit* t = me.target_obj.get();
    if (!t || t->unitStat.is_dead) return false;
    Vec2 delta = t->AttackPointPosition().xy() - me.AttackPointPosition().xy();
    float d2 = delta.x * delta.x + delta.y * delta.y;
    // Squares are compared, which saves a square root: at range 3 an offset of (2, 2) gives 8
    // against 9 and the target is kept. One exactly at the range is kept too. closest_distance
    // receives the square, here and in SearchTarget.
    if (d2 > me.unitStat.range * me.unitStat.range) return false;
    me.closest_distance = d2;
    me.ToTarget = delta.Normalized();
    return true;
}

// Chooses a living target and writes it, its squared distance and the direction into me. A current
// target that KeepTarget accepts ends the search before it begins. The comparison decides between
// nearest and farthest, and start must be the value that loses to real candidates: the largest
// float or 0. If none is found, the target is null, the direction zero and the distance stays at
// start.
template <class Better>
void SearchTarget(Unit* me, const std::vector<Ref<Unit>>& candidates, const PointGrid* grid, float start, Better&& better) {
    if (!me || me->unitStat.is_dead || KeepTarget(*me)) return;
    Unit* best = nullptr;
    float bestd = start;
    Vec2 direction;
    Vec2 from = me->AttackPointPosition().xy();
    if (grid) {
        // The same choice as the scan below, from the cells around the aim point only.
        auto gone = [&](uint32_t i) {
            // The grid may have been built earlier in this frame, so units that died since then
            // are still in it and must be passed over.
            const Unit* u = candidates[i].get();
            return !u || u->unitStat.is_dead;
        };
        // Asking whether 0 beats 1 reveals which comparison was passed in: true means the nearest
        // is wanted, false the farthest.
        bool nearest = better(0.0f, 1.0f);
        PointGrid::Found found = nearest ? grid->Nearest(from, start, gone) : grid->Farthest(from, start, gone);
        if (found.index >= 0) {
            best = candidates[size_t(found.index)].get();
            bestd = found.d2;
            direction = (best->AttackPointPosition().xy() - from).Normalized();
        }
    } else {
        for (const auto& ref : candidates) {
            Unit* u = ref.get();
            if (!u || u->unitStat.is_dead) continue;
            Vec2 delta = u->AttackPointPosition().xy() - from;
            float d2 = delta.x * delta.x + delta.y * delta.y;
            if (better(d2, bestd)) {
                best = u;
                bestd = d2;
                direction = delta.Normalized();
            }
        }
    }
    me->closest_distance = bestd;
    me->target_obj = best;
    me->ToTarget = best ? direction : Vec2{};
}

// Below this many candidates a scan costs less than building a grid.
constexpr size_t kGridFrom = 48;

}  // namespace

// Returns the grid of one side, or null when the caller should scan the list. The side is
// recognised by the list's address, so a copy of the allies gets no grid. Lists under 48 units and
// calls outside the update phase get none either.
const PointGrid* CombatManager::TargetGridFor(const std::vector<Ref<Unit>>& list) {
    int side = &list == &combatInfo.allies ? 0 : &list == &combatInfo.enemies ? 1 : -1;
    if (side < 0 || list.size() < kGridFrom || !Time::inUpdate()) return nullptr;
    TargetGrid& g = targetGrids_[side];
    // Each side's grid is built at most once per frame unless its list changes length. Later
    // searches in that frame use the positions from the time of building.
    if (g.frame != Time::frameCount() || g.listSize != list.size()) {
        g.frame = Time::frameCount();
        g.listSize = list.size();
        g.grid.Clear();
        // The index in the list is stored with each point, so a found point leads straight back to
        // its unit. Skipping the dead does not renumber the others.
        for (size_t i = 0; i < list.size(); ++i)
            if (const Unit* u = list[i].get(); u && !u->unitStat.is_dead) g.grid.Add(uint32_t(i), u->AttackPointPosition().xy());
        g.grid.Build();
        if (around_.capacity() < list.size()) around_.reserve(list.size());
    }
    return &g.grid;
}

// False means there is no answer from a grid and the caller has to scan the list; places is then
// unchanged. On true it points to the shared around_, which the next call overwrites. The indexes
// refer to the list passed in, and units may have died since the grid was built, so test each one.
bool CombatManager::UnitsAround(const std::vector<Ref<Unit>>& list, Vec2 centre, float radius,
                                const std::vector<uint32_t>*& places) {
    const PointGrid* grid = TargetGridFor(list);
    if (!grid || !grid->Around(centre, radius, around_)) return false;
    places = &around_;
    return true;
}

// The nearest is chosen only when a new target is needed. While the current one lives and stays in
// range it is kept, even if another enemy comes closer.
void CombatManager::FindClosestTarget(Unit* me, const std::vector<Ref<Unit>>& enemies) {
    SearchTarget(me, enemies, TargetGridFor(enemies), std::numeric_limits<float>::max(),
                 [](float d2, float best) { return d2 < best; });
}

// The search starts from 0 and the comparison is strict, so of living enemies at squared distances
// 4 and 9 the second is taken. The current target is kept here under the same condition.
void CombatManager::FindFarthestTarget(Unit* me, const std::vector<Ref<Unit>>& enemies) {
    SearchTarget(me, enemies, TargetGridFor(enemies), 0.0f, [](float d2, float best) { return d2 > best; });
}
