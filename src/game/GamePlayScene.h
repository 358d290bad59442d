#pragma once

#include "gameplay/GameOverReasons.h"

namespace lasso {

// Registers the "GamePlay" scene: the level controller (tagged "GameController"), the screen under
// "GamePlay/Canvas", the levels under "GamePlay/Levels" and the riders under "GamePlay/Players",
// all built from the packaged level catalogue, level files and riders.
void RegisterGamePlayScene();

}  // namespace lasso
