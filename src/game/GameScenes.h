#pragma once

#include <string>

namespace lasso {

// The scene a run of the game starts in.
inline constexpr const char* kFirstScene = "SplashScreen";

// Registers every scene of the game and the templates they build from.
void RegisterGameScenes();

// For a run that starts in a later scene: what the first scene leaves for the rest of the run,
// the sound controller playing at the saved music and effects levels.
void OpenSessionPastFirstScene();

}  // namespace lasso
