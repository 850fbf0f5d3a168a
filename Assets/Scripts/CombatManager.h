#pragma once
// The battle of one stage scene: the record of the running battle, every object of the battle
// screen, the stage's enemies, deployment with its cost accounting, the start of the battle and
// its end check, the results with the refund, the sliding panels, the target search and the
// retreat. One manager per stage scene, found by the tag "CombatManager".
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/PointGrid.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/io/Asset.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class GameManager;
class SoundManager;
class Unit;

class CombatManager : public platform::Component {
public:
    // The state of one battle; it lives exactly as long as its manager.
    struct CombatInfo {
        bool combat_start = false;
        bool combat_ended = false;
        std::vector<platform::Ref<Unit>> allies;   // in the order of placement; the dead stay
        std::vector<platform::Ref<Unit>> enemies;  // in the order of summoning; the dead stay
        int32_t spent_violet = 0;
        int32_t spent_sky = 0;
        int32_t deployed_robot_purple_club = 0;
        int32_t deployed_robot_sky_fist = 0;
        int32_t deployed_robot_purple_rifle = 0;
        int32_t deployed_tank_purple = 0;
        int32_t deployed_tank_sky = 0;
        int32_t reward_violet = 0;
        int32_t reward_sky = 0;

        // Before the advance button and before any result.
        bool deploying() const { return !combat_start && !combat_ended; }
    };

    // ---- set on the stage scene
    int32_t reward_violet = 0;
    int32_t reward_sky = 0;

    CombatInfo combatInfo;
    std::string currentSceneName;

    // ---- the battle screen (HPBarCanvas is set on the scene, the rest found at start)
    platform::Ref<platform::Object> HPBarCanvas;
    const platform::Template* HPBar_green_prefab = nullptr;
    const platform::Template* HPBar_red_prefab = nullptr;

    platform::Ref<platform::Object> MenuPanel;
    platform::Ref<platform::Button> RetreatButton;
    platform::Ref<platform::Button> AdvanceButton;
    platform::Ref<platform::Object> UnitsPanel;
    platform::Ref<platform::Button> DeployButton;
    platform::Ref<platform::Image> RobotPurpleClub;
    platform::Ref<platform::Image> RobotSkyFist;
    platform::Ref<platform::Image> RobotPurpleRifle;
    platform::Ref<platform::Image> TankPurple;
    platform::Ref<platform::Image> TankSky;
    platform::Ref<platform::Object> StatPanel;
    platform::Ref<platform::Text> UnitNameText;
    platform::Ref<platform::Text> HPText, AttackText, DefenseText, RangeText, CooldownText;
    platform::Ref<platform::Text> HPText_number, AttackText_number, DefenseText_number, RangeText_number,
        CooldownText_number;
    platform::Ref<platform::Text> CurrentVioletCrystal;
    platform::Ref<platform::Text> CurrentSkyCrystal;
    platform::Ref<platform::Text> CostText;
    platform::Ref<platform::Text> VioletCrystalCost;
    platform::Ref<platform::Text> SkyCrystalCost;
    platform::Ref<platform::Object> CoverPanel;
    platform::Ref<platform::Object> ConfirmPanel;
    platform::Ref<platform::Text> ConfirmTitle, ConfirmContent;
    platform::Ref<platform::Button> ConfirmYesButton, ConfirmNoButton;
    platform::Ref<platform::Object> ResultsPanel;
    platform::Ref<platform::Text> ResultsTitle;
    platform::Ref<platform::Text> Spent, Earned;
    platform::Ref<platform::Text> SpentViolet, SpentSky, EarnedViolet, EarnedSky;
    platform::Ref<platform::Button> HomeButton_victory, HomeButton_defeat;
    platform::Ref<platform::Button> RewardAdButton;
    platform::Ref<platform::Button> Dev_Button;
    platform::Ref<platform::Object> UnitInfoPanel;
    platform::Ref<platform::Image> UnitImage;
    platform::Transform* rt_UnitImage = nullptr;
    platform::Ref<platform::Text> UnitInfoHP, UnitInfoAttack, UnitInfoDefense, UnitInfoRange, UnitInfoCooldown;
    platform::Ref<platform::Button> CloseUnitInfoPanelButton;
    platform::Ref<platform::Object> UnitInfoPanel_ally;
    platform::Ref<platform::Image> UnitImage_ally;
    platform::Transform* rt_UnitImage_ally = nullptr;
    platform::Ref<platform::Text> UnitInfoHP_ally, UnitInfoAttack_ally, UnitInfoDefense_ally, UnitInfoRange_ally,
        UnitInfoCooldown_ally;
    platform::Ref<platform::Button> CloseUnitInfoPanelButton_ally;

    // robot_purple_club, robot_purple_rifle, robot_sky_fist, tank_purple, tank_sky
    std::vector<platform::Ref<platform::Image>> UnitButtonImages;
    // CloseUnitInfoPanelButton, DeployButton, AdvanceButton, RetreatButton
    std::vector<platform::Ref<platform::Button>> buttons;

    float timer = 0;
    bool recovered = false;
    bool is_moving = false;
    platform::Ref<Unit> selectedUnit;
    bool is_moving_ally = false;
    platform::Ref<Unit> selected_ally;

    void Awake() override;
    void Start() override;
    // The running battle's clock: an end check every 2 seconds.
    void Update() override;

    // Far more than the largest stage places (250 enemies and a full grid of own units): a
    // scene or a save that asks for more gets no more.
    static constexpr size_t kMaxUnitsPerBattle = 1000;
    // Not a scene field, so content cannot lift it; the growth benchmarks raise it in code to
    // fight several copies of the largest armies.
    size_t maxUnitsPerBattle = kMaxUnitsPerBattle;

    // ---- deployment and cost accounting
    void SelectUnit(const std::string& unit_id, platform::Image* img);
    void StatPanelUpdate(const std::string& unit_id);
    void UpdateTemporaryCrystal();
    // Creates a unit of the stage: an ally from the grid, an enemy from the layout. None (with a
    // report) when the id, its template or the game manager is missing.
    Unit* SummonCharacter(const std::string& id, platform::Vec3 position, const platform::Template* unit_prefab);
    void ManageDeployedUnit(const std::string& id, bool plus);
    // Two decimals at most, ties to even, "." as the decimal separator.
    static std::string FormatFloat(float value);
    // Whether the temporary balances cover both prices of a type.
    bool IsAffordable(const std::string& unit_id);

    // ---- stage enemy layouts
    void PlaceEnemies(const std::string& sceneName);
    void MakeSquad_Six(float start_x, float start_y, const std::string& boss);

    // ---- battle start and end check
    void CombatStart();
    platform::Routine CombatOverCheck();
    static bool AliveCheck(const std::vector<platform::Ref<Unit>>& unitList);

    // ---- results, refund and developer replay
    void OpenResultsPanel(bool victory);
    void RecoverLostCrystals();
    void DevButton(bool victory);

    // ---- retreat
    void OpenConfirmPanel(const std::string& confirm_what);
    void CloseConfirmPanel(bool close_cover);
    void RetreatToHome();

    // ---- panels
    platform::Routine HideUnitsPanel();
    platform::Routine MenuPanelControl();
    platform::Routine UnitInfoPanelControl(bool opening, platform::Ref<Unit> unit);
    platform::Routine UnitInfoPanelControl_Allies(bool opening, platform::Ref<Unit> unit);
    void UpdateUnitHP(Unit* unit);
    void DisableAdvanceButton();

    // ---- target search
    void FindClosestTarget(Unit* me, const std::vector<platform::Ref<Unit>>& enemies);
    void FindFarthestTarget(Unit* me, const std::vector<platform::Ref<Unit>>& enemies);
    // The units of a side's list whose aim points may lie within `radius` of `centre`, as
    // places in the list in ascending order, for a splash to measure; false when it must look
    // at the whole list.
    bool UnitsAround(const std::vector<platform::Ref<Unit>>& list, platform::Vec2 centre, float radius,
                     const std::vector<uint32_t>*& places);

    // The managers that live across scenes; none (reported once per battle) when the stage was
    // started without them.
    GameManager* Game();
    SoundManager* Sound();

private:
    void FindInterface();
    void BindButtons();
    void WriteLabels();
    void SetLabel(platform::Button* button, const std::string& key);
    void SetText(platform::Text* text, const std::string& key);
    void SetButtonsAfterMenuSlide();
    void AttachHPBar(Unit& u, const platform::Template* prefab, platform::Vec3 offset);
    void ShowUnitInfo(Unit& u, bool ally);
    platform::Routine SlideUnitInfoPanel(bool ally, bool opening, platform::Ref<Unit> unit);

    void ReserveBattleRoutines();
    void LogStageEvent(const char* name);
    void ShowNumber(const platform::Ref<platform::Text>& text, int32_t value);
    // The aim points of one side's living units, built at the first search of an Update pass
    // (units move only in the physics steps and by code outside it) and used for the rest of
    // it; a search outside the pass, or in another list, scans.
    struct TargetGrid {
        platform::PointGrid grid;
        int64_t frame = -1;
        size_t listSize = 0;
    };
    const platform::PointGrid* TargetGridFor(const std::vector<platform::Ref<Unit>>& list);
    TargetGrid targetGrids_[2];
    std::vector<uint32_t> around_;

    platform::Ref<platform::Object> canvas_;
    // The battle was settled into the save, and the developer replay was asked for: each
    // happens once per battle.
    bool settled_ = false;
    bool defeated_ = false;
    bool replaying_ = false;
};
