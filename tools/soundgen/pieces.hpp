// Every sound the game ships, one function each.
#pragma once

#include "dsp.hpp"

namespace sg {

// music.cpp
Buffer makeMainTheme();
Buffer makeBattleTheme();
Buffer makeVictoryJingle();
Buffer makeDefeatJingle();

// sfx.cpp
Buffer makeClubSwing();
Buffer makeFistPunch();
Buffer makeRifleShot();
Buffer makeTankCannon();
Buffer makeRhinoCharge();
Buffer makeSniperShot();
Buffer makeKingStrike();
Buffer makeClick();
Buffer makeResultsPanel();

}  // namespace sg
