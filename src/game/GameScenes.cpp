/*
 * Sets up what the whole run shares: one function registers templates, scenes and ad networks, the
 * other prepares the session when the run skips the first scene.
 */
#include "game/GameScenes.h"

#include "framework/FrameworkTemplates.h"
#include "framework/session/GameManager.h"
#include "framework/sound/LUM_SFXController.h"
#include "game/GamePlayScene.h"
#include "game/MenuScenes.h"
#include "game/SoundControllerBuilder.h"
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

// The order is fixed: the sound controller must exist and the save must be loaded before the
// volumes are applied. The availability check guards the pointer that Instance() returns.
void OpenSessionPastFirstScene() {
    CreateSoundController();
    quillon::lumen::GameManager& session = quillon::lumen::GameManager::Instance();
    session.InitializeGame();  // the save, which holds the levels
    if (session.IsSFXControllerAvailable()) {
        quillon::lumen::LUM_SFXController::Instance()->LoadDefaultVolumes();
    }
}

}  // namespace lasso
