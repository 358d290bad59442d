/*
 * Builds a sound object for tests, with a music source and a cue source on child objects that
 * share one mixer. CreateSoundController wires the sources, clips and volumes into the controller
 * and returns it, and MixerValue reads a parameter back through that controller's mixer. Clips
 * with a constant can be named directly by a test, while the other cues are built from their names
 * by Cue.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/LUM_SFXController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipPrinter.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"

namespace sound_test {

using quillon::lumen::LUM_SFXController;

const engine::AudioClip kMenusMusic{"Audio/MenusMusic", 120};
const engine::AudioClip kGamePlayMusic{"Audio/GamePlayMusic", 90};
const engine::AudioClip kButtonPress{"Audio/ButtonPress", 0.5};

// Cue("CountDown") gives the path "Audio/CountDown", with the same second value as kButtonPress.
inline engine::AudioClip Cue(const std::string& name) {
    return engine::AudioClip{"Audio/" + name, 0.5};
}

inline engine::AudioSource& AddSource(engine::GameObject& parent, const std::string& name,
                                      const std::shared_ptr<engine::AudioMixer>& mixer,
                                      std::string_view parameter) {
    auto& source = parent.CreateChild(name).AddComponent<engine::AudioSource>();
    source.outputAudioMixerGroup = engine::AudioMixerGroup{name, mixer, std::string(parameter)};
    return source;
}

// The sound object as a scene builds it: the controller, a looping music source and a cue source,
// each routed through its group of the game's mixer.
inline LUM_SFXController& CreateSoundController() {
    engine::GameObject& object = engine::GameObject::Create("SFXController");
    auto& controller = object.AddComponent<LUM_SFXController>();
    // The mixer has to exist before the sources, since AddSource stores this pointer in each
    // source's group. Sharing it means that both sources are routed through the mixer MixerValue
    // reads.
    controller.SoundMixer = LUM_SFXController::CreateSoundMixer();
    engine::AudioSource& music =
        AddSource(object, "Music", controller.SoundMixer, LUM_SFXController::kMusicVolume);
    music.loop = true;
    controller.BGAudioSource = music;
    controller.SFXAudioSource =
        AddSource(object, "SFX", controller.SoundMixer, LUM_SFXController::kSFXVolume);
    controller.MenusMusic = kMenusMusic;
    controller.GamePlayMusic = kGamePlayMusic;
    // The two volumes differ, so a test can tell which of them was applied.
    controller.MenusMusicVolume = 0.7f;
    controller.GamePlayVolume = 0.4f;
    controller.SplashScreen = Cue("SplashScreen");
    controller.LevelComplete = Cue("LevelComplete");
    controller.LevelFailed = Cue("LevelFailed");
    controller.CountDown = Cue("CountDown");
    controller.ButtonPress = kButtonPress;
    controller.VirtualItemPurchase = Cue("VirtualItemPurchase");
    return controller;
}

inline float MixerValue(const LUM_SFXController& controller, std::string_view parameter) {
    // A result of -1 means that GetFloat left the value unwritten.
    float value = -1;
    controller.SoundMixer->GetFloat(parameter, value);
    return value;
}

}  // namespace sound_test
