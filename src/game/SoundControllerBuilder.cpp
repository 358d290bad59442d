#include "game/SoundControllerBuilder.h"

#include <memory>
#include <string>
#include <string_view>

#include "framework/LUM_SFXController.h"
#include "game/ContentRecords.h"
#include "game/SoundRecords.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"

namespace lasso {

namespace {

using quillon::lumen::LUM_SFXController;

engine::AudioSource& AddSource(engine::GameObject& parent, const std::string& name,
                               const std::shared_ptr<engine::AudioMixer>& mixer,
                               std::string_view parameter) {
    auto& source = parent.CreateChild(name).AddComponent<engine::AudioSource>();
    source.outputAudioMixerGroup = engine::AudioMixerGroup{name, mixer, std::string(parameter)};
    return source;
}

void SetClips(LUM_SFXController& controller, const SoundsRecord& sounds) {
    controller.SoundFadeDuration = sounds.SoundFadeDuration;
    controller.MenusMusicVolume = sounds.MenusMusicVolume;
    controller.GamePlayVolume = sounds.GamePlayVolume;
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
    auto& controller = object.AddComponent<LUM_SFXController>();
    controller.SoundMixer = LUM_SFXController::CreateSoundMixer();
    engine::AudioSource& music =
        AddSource(object, "Music", controller.SoundMixer, LUM_SFXController::kMusicVolume);
    music.loop = true;
    controller.BGAudioSource = music;
    controller.SFXAudioSource =
        AddSource(object, "SFX", controller.SoundMixer, LUM_SFXController::kSFXVolume);
    SetClips(controller, LoadContent<SoundsRecord>(kSoundsPath).value_or(SoundsRecord{}));
    object.SetActive(true);
}

}  // namespace lasso
