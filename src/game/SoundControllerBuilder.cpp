/*
 * Creates the one sound controller the process keeps and fills it from the sounds record. When an
 * instance exists the call does nothing, so a scene may ask for it on every build. Otherwise the
 * object is held inactive until its clips and levels are set.
 */
#include "game/SoundControllerBuilder.h"

#include "framework/sound/LUM_SFXController.h"
#include "game/ContentRecords.h"
#include "game/SoundRecords.h"
#include "platform/engine/GameObject.h"

namespace lasso {

namespace {

using quillon::lumen::LUM_SFXController;

void SetClips(LUM_SFXController& controller, const SoundsRecord& sounds) {
    controller.SoundFadeDuration = sounds.SoundFadeDuration;
    controller.MenusMusicVolume = sounds.MenusMusicVolume;
    controller.GamePlayVolume = sounds.GamePlayVolume;
    // A record without a name gives no clip, so any of these slots may end up empty.
    controller.SplashScreen = sounds.SplashScreen.ToClip();
    controller.MenusMusic = sounds.MenusMusic.ToClip();
    controller.GamePlayMusic = sounds.GamePlayMusic.ToClip();
    controller.LevelComplete = sounds.LevelComplete.ToClip();
    controller.LevelFailed = sounds.LevelFailed.ToClip();
    controller.CountDown = sounds.CountDown.ToClip();
    controller.ButtonPress = sounds.ButtonPress.ToClip();
    controller.VirtualItemPurchase = sounds.VirtualItemPurchase.ToClip();
}

}  // namespace

void CreateSoundController() {
    if (LUM_SFXController::Instance() != nullptr) {
        return;
    }
    engine::GameObject& object = engine::GameObject::Create("SFXController");
    object.SetActive(false);
    auto& controller = LUM_SFXController::AddWithSources(object);
    // A failed load still yields a controller, with a fade of 0.5, both volumes at 1 and no clips.
    SetClips(controller, LoadContent<SoundsRecord>(kSoundsPath).value_or(SoundsRecord{}));
    object.SetActive(true);
}

}  // namespace lasso
