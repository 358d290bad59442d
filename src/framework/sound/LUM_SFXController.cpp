/*
 * Plays background music and short cues through two audio sources, each routed to its own volume
 * parameter of one mixer. The player's levels go to the mixer, while fades change only the music
 * source's own volume, so neither overwrites the other. A change of music runs as a routine in two
 * passes: the first ends by swapping the clip, then starts the second. Initialized keeps repeated
 * requests for menu music from restarting it.
 */
#include "framework/sound/LUM_SFXController.h"

#include <fmt/format.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/save/SaveData.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace quillon::lumen {

namespace {

// Share of a fade of `duration` seconds done after `elapsed` (≥ 0) seconds, 0..1.
double FadeProgress(double elapsed, double duration) {
    // The tolerance lets a frame that lands just short of the end finish the fade, and a duration
    // of 0 returns here before the division. For 2 seconds, 0.5 elapsed gives 0.25.
    if (elapsed + engine::kTimeTolerance >= duration) {
        return 1;
    }
    return elapsed / duration;
}

}  // namespace

LUM_SFXController& LUM_SFXController::AddWithSources(engine::GameObject& object) {
    auto& controller = object.AddComponent<LUM_SFXController>();
    // The mixer has to exist before the sources, because each source's group takes a pointer to
    // it.
    controller.SoundMixer = CreateSoundMixer();
    auto addSource = [&](const std::string& name,
                         std::string_view parameter) -> engine::AudioSource& {
        // Each source sits on a child object of its own, named like its mixer group.
        auto& source = object.CreateChild(name).AddComponent<engine::AudioSource>();
        source.outputAudioMixerGroup =
            engine::AudioMixerGroup{name, controller.SoundMixer, std::string(parameter)};
        return source;
    };
    engine::AudioSource& music = addSource("Music", kMusicVolume);
    music.loop = true;
    controller.BGAudioSource = music;
    controller.SFXAudioSource = addSource("SFX", kSFXVolume);
    return controller;
}

// Both parameters start at full level. A further volume has to be listed here too, or
// SetMixerFloat will only log a warning for it.
std::shared_ptr<engine::AudioMixer> LUM_SFXController::CreateSoundMixer() {
    return std::make_shared<engine::AudioMixer>(
        "SoundMixer", std::vector<std::pair<std::string, float>>{{std::string(kMusicVolume), 1.0f},
                                                                 {std::string(kSFXVolume), 1.0f}});
}

// Without a save record the mixer keeps its current levels.
void LUM_SFXController::LoadDefaultVolumes() {
    if (const SaveData* saved = SaveData::Instance(); saved != nullptr) {
        SetMusicVolume(saved->MusicVolume);
        SetSFXVolume(saved->SFXVolume);
    }
}

void LUM_SFXController::SetMusicVolume(float volume) {
    SetMixerFloat(kMusicVolume, volume);
}

void LUM_SFXController::SetSFXVolume(float volume) {
    SetMixerFloat(kSFXVolume, volume);
}

// A missing mixer and an unknown parameter end in the same warning; neither stops the caller.
void LUM_SFXController::SetMixerFloat(std::string_view name, float value) {
    if (SoundMixer == nullptr || !SoundMixer->SetFloat(name, value)) {
        engine::LogWarning(fmt::format("Sound mixer does not expose the parameter {0}", name));
    }
}

void LUM_SFXController::SetMusicSourceVolume(float volume) {
    if (engine::AudioSource* music = BGAudioSource.Get(); music != nullptr) {
        music->SetVolume(volume);
    }
}

void LUM_SFXController::PlayMusicLoop(SoundType audioType) {
    engine::AudioSource* music = BGAudioSource.Get();
    // Leaving before Initialized is set means a later request can still start the menu music once
    // a source exists.
    if (music == nullptr) {
        return;
    }
    // Gameplay music is set and started on each call, menu music only while Initialized is false.
    // Other sound types do nothing here.
    if (audioType == SoundType::GamePlayMusic) {
        music->SetClip(GamePlayMusic);
        music->Play();
    } else if (audioType == SoundType::MenusMusic && !Initialized) {
        Initialized = true;
        music->SetVolume(MenusMusicVolume);
        music->SetClip(MenusMusic);
        music->Play();
    }
}

void LUM_SFXController::PauseMusicLoop() {
    if (BGAudioSource) {
        BGAudioSource->Pause();
    }
}

void LUM_SFXController::ResumMusicLoop() {
    if (BGAudioSource) {
        BGAudioSource->UnPause();
    }
}

void LUM_SFXController::StopMusicLoop() {
    // Cleared even without a source, so the next request for menu music starts it again.
    Initialized = false;
    if (BGAudioSource) {
        BGAudioSource->Stop();
    }
}

void LUM_SFXController::CrossFadeMusicLoop(SoundType audioType) {
    Clip target;
    if (audioType == SoundType::GamePlayMusic) {
        // Leaving the menus clears the flag, so PlayMusicLoop can start their music again later.
        Initialized = false;
        target = GamePlayMusic;
    } else if (audioType == SoundType::MenusMusic) {
        target = MenusMusic;
    }
    StartRoutine(FadeSwitchAudio(SoundFadeDuration, FadeType::Out, target));
}

engine::Routine LUM_SFXController::FadeSwitchAudio(float timer, FadeType fadeType, Clip audio) {
    const float start = fadeType == FadeType::In ? 0.0f : 1.0f;
    // Unscaled time keeps the fade at its normal pace while the settings panel has slowed the
    // game.
    const double began = engine::Time::unscaledTime();
    for (;;) {
        const double progress = FadeProgress(engine::Time::unscaledTime() - began, timer);
        // Fading in to a GamePlayVolume of 0.8, a progress of 0.25 gives 0 + 0.25 * 0.8 = 0.2.
        SetMusicSourceVolume(start + static_cast<float>(progress) * (GamePlayVolume - start));
        // Tested after the volume is set, so the last step is applied with a progress of exactly 1
        // however late the frame comes.
        if (progress >= 1) {
            break;
        }
        co_await engine::NextFrame{};
    }
    // Only the Out pass swaps the clip and starts another routine; the In pass ends the chain,
    // which would otherwise repeat without end.
    if (fadeType == FadeType::Out) {
        if (engine::AudioSource* music = BGAudioSource.Get(); music != nullptr) {
            music->SetClip(audio);
            music->Play();
        }
        StartRoutine(FadeSwitchAudio(SoundFadeDuration, FadeType::In, audio));
    }
}

// Returns a pointer to the controller's own member, so it is valid only while the controller
// lives.
const LUM_SFXController::Clip* LUM_SFXController::CueClip(SoundType audioType) const {
    switch (audioType) {
        case SoundType::GameSplash:
            return &SplashScreen;
        case SoundType::LevelComplete:
            return &LevelComplete;
        case SoundType::LevelFailed:
            return &LevelFailed;
        case SoundType::ButtonPressed:
            return &ButtonPress;
        case SoundType::CountDown:
            return &CountDown;
        case SoundType::VirtualItemPurchased:
            return &VirtualItemPurchase;
        // Music has no cue clip; it goes through the loop methods on the other source.
        case SoundType::MenusMusic:
        case SoundType::GamePlayMusic:
            break;
    }
    return nullptr;
}

void LUM_SFXController::PlaySingleSFX(SoundType audioType) {
    // All cues share this one source, so each request puts its clip there before playing.
    engine::AudioSource* cues = SFXAudioSource.Get();
    if (cues == nullptr) {
        return;
    }
    if (const Clip* clip = CueClip(audioType); clip != nullptr) {
        cues->SetClip(*clip);
    }
    cues->Play();
}

}  // namespace quillon::lumen
