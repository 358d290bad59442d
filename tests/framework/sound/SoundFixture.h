/*
 * Builds the sound object that the sound, settings and gameplay tests share, with known clips and
 * volumes, and reads back mixer parameters. Tests compare what a source plays with the clip
 * constants, so the controller is filled from those same constants.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/sound/LUM_SFXController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipPrinter.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"

namespace sound_test {

using quillon::lumen::LUM_SFXController;

// The number is the clip's length in seconds: music outlasts the tests' waits, while a half-second
// cue ends within a one-second wait.
const engine::AudioClip kMenusMusic{"Audio/MenusMusic", 120};
const engine::AudioClip kGamePlayMusic{"Audio/GamePlayMusic", 90};
const engine::AudioClip kButtonPress{"Audio/ButtonPress", 0.5};

inline engine::AudioClip Cue(const std::string& name) {
    return engine::AudioClip{"Audio/" + name, 0.5};
}

// The sound object as a scene builds it: the controller, a looping music source and a cue source,
// each routed through its group of the game's mixer.
inline LUM_SFXController& CreateSoundController() {
    auto& controller =
        LUM_SFXController::AddWithSources(engine::GameObject::Create("SFXController"));
    controller.MenusMusic = kMenusMusic;
    controller.GamePlayMusic = kGamePlayMusic;
    // The two volumes differ, so a test can tell which track's level was applied.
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
    // Starts at -1, which no test uses as a volume, so a lookup that writes nothing shows up as a
    // mismatch.
    float value = -1;
    controller.SoundMixer->GetFloat(parameter, value);
    return value;
}

}  // namespace sound_test
