#include "game/GameScenes.h"

#include "framework/FrameworkTemplates.h"
#include "game/GamePlayScene.h"

namespace lasso {

void RegisterGameScenes() {
    quillon::lumen::RegisterFrameworkTemplates();
    RegisterGamePlayScene();
}

}  // namespace lasso
