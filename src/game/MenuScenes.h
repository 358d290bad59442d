#pragma once

namespace engine {
class GameObject;
}

namespace lasso {

// "SplashScreen": the splash under "SplashScreen/Canvas" and the persistent roots "Initializer"
// and "SFXController".
void RegisterSplashScreenScene();
// "MainMenu": the menu under "MainMenu/Canvas", and the store if the process has none.
void RegisterMainMenuScene();
// "LevelSelection": one button per packaged level under "LevelSelection/Canvas/LevelsPanel".
void RegisterLevelSelectionScene();
// "PlayerSelection": the packaged riders, shown under "PlayerSelection/Players".
void RegisterPlayerSelectionScene();
// "LoadingScreen": the bar under "LoadingScreen/Canvas/LoadingBar".
void RegisterLoadingScreenScene();

// The persistent root "StorePanel" with the packaged offers, unless the store exists.
void BuildStore();

}  // namespace lasso
