#include "game/GameScenes.h"

#include "framework/FrameworkTemplates.h"
#include "game/GamePlayScene.h"
#include "game/MenuScenes.h"
#include "mediation/MediationReport.h"
#include "networks/RegisterSandboxNetworks.h"

namespace lasso {

void RegisterGameScenes() {
    quillon::lumen::RegisterFrameworkTemplates();
    RegisterSplashScreenScene();
    RegisterMainMenuScene();
    RegisterLevelSelectionScene();
    RegisterPlayerSelectionScene();
    RegisterLoadingScreenScene();
    RegisterGamePlayScene();
    quillon::adweave::RegisterSandboxNetworks();
    quillon::adweave::AddMediationOverlay();
}

}  // namespace lasso
