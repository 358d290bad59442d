#include "game/GameScenes.h"

#include "framework/FrameworkTemplates.h"
#include "game/GamePlayScene.h"
#include "game/MenuScenes.h"

namespace lasso {

void RegisterGameScenes() {
    quillon::lumen::RegisterFrameworkTemplates();
    RegisterSplashScreenScene();
    RegisterMainMenuScene();
    RegisterLevelSelectionScene();
    RegisterPlayerSelectionScene();
    RegisterLoadingScreenScene();
    RegisterGamePlayScene();
}

}  // namespace lasso
