#pragma once
// The player's own unit types and the upgrade cap, as plain data: the grid, the battle screen
// and the generators (tools/stagegen, tools/campaign) all iterate this one list. No engine
// header: the generators include this file too.
#include <iterator>

namespace units {

struct OwnUnitType {
    const char* id;      // the character table's row and the template "Prefabs/<id>_prefab"
    const char* button;  // its button on the battle screen, under UnitsPanel
    const char* sound;   // its attack's sound, "sound/<sound>" (the two tanks share one)
};

// In the order of the battle screen's buttons; the first is the one chosen at the start.
inline constexpr OwnUnitType kOwnUnits[] = {
    {"robot_purple_club", "RobotPurpleClubButton", "robot_purple_club"},
    {"robot_purple_rifle", "RobotPurpleRifleButton", "robot_purple_rifle"},
    {"robot_sky_fist", "RobotSkyFistButton", "robot_sky_fist"},
    {"tank_purple", "TankPurpleButton", "tank"},
    {"tank_sky", "TankSkyButton", "tank"},
};
inline constexpr int kOwnUnitCount = int(std::size(kOwnUnits));

// The last upgrade level of each stat; levels beyond it (a hand-edited save) count as it.
inline constexpr int kMaxUpgrade = 5;

}  // namespace units
