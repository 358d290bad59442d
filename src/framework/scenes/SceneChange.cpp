/*
 * Turns a scene choice into a call on the fader. For a change through the loading screen, the
 * target is left in the session's NextSceneToLoad, where the loading scene's controller picks it
 * up, and the loading scene is requested instead.
 */
#include "framework/scenes/SceneChange.h"

#include <string>

#include "framework/scenes/FadeSystem.h"
#include "framework/session/GameManager.h"
#include "framework/sound/LUM_SFXController.h"

namespace quillon::lumen {

void FadeToScene(Scenes target, bool throughLoadingScreen) {
    Scenes scene = target;
    if (throughLoadingScreen) {
        GameManager::Instance().NextSceneToLoad = target;
        scene = Scenes::LoadingScreen;
    }
    if (FadeSystem* fader = FadeSystem::Instance(); fader != nullptr) {
        fader->LoadScene(std::string(engine::ToString(scene)));
    }
}

void PlayButtonSound() {
    if (GameManager::Instance().IsSFXControllerAvailable()) {
        LUM_SFXController::Instance()->PlaySingleSFX(SoundType::ButtonPressed);
    }
}

}  // namespace quillon::lumen
