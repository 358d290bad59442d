#include "game/GameScenes.h"

#include "framework/FrameworkTemplates.h"
#include "game/GamePlayScene.h"
#include "networks/RegisterSandboxNetworks.h"

namespace lasso {

void RegisterGameScenes() {
    quillon::lumen::RegisterFrameworkTemplates();
    RegisterGamePlayScene();
    quillon::adweave::RegisterSandboxNetworks();
}

}  // namespace lasso
