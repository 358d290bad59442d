#pragma once

namespace lasso {

// Game-over reasons of the gameplay scene, by index into its reason table.
inline constexpr int kTimeUpReason = 0;
inline constexpr int kMountDownReason = 1;

// Registers the "GamePlay" scene: the level controller (tagged "GameController"), the screen under
// "GamePlay/Canvas", the levels under "GamePlay/Levels" and the riders under "GamePlay/Players",
// all built from the packaged level catalogue, level files and riders.
void RegisterGamePlayScene();

}  // namespace lasso
