#pragma once

#include <string>

namespace lasso {

// The scene a run of the game starts in.
inline constexpr const char* kFirstScene = "SplashScreen";

// Registers every scene of the game and the templates they build from.
void RegisterGameScenes();

}  // namespace lasso
