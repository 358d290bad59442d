#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "framework/sound/SoundType.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "shared/Singleton.h"

namespace quillon::lumen {

// Plays the music loop on one source and the sound cues on another, and sets the levels of the
// mixer. The first instance survives every scene change; a later one removes its own object.
class LUM_SFXController : public shared::SingletonPersistent<LUM_SFXController> {
public:
    enum class FadeType : int32_t { In = 0, Out = 1 };
    using Clip = std::optional<engine::AudioClip>;

    static constexpr std::string_view kMusicVolume = "MusicVolume";
    static constexpr std::string_view kSFXVolume = "SFXVolume";

    // The game's mixer: "MusicVolume" and "SFXVolume" exposed, both at 1.
    static std::shared_ptr<engine::AudioMixer> CreateSoundMixer();
    // The sound object as scenes build it: this controller on `object` with a looping music
    // source and a cue source, each routed through its group of the game's mixer. Clips are the
    // caller's to set.
    static LUM_SFXController& AddWithSources(engine::GameObject& object);

    float SoundFadeDuration = 0.5f;
    Clip SplashScreen;
    Clip MenusMusic;
    Clip GamePlayMusic;
    float MenusMusicVolume = 1.0f;
    float GamePlayVolume = 1.0f;
    Clip LevelComplete;
    Clip LevelFailed;
    Clip CountDown;
    Clip ButtonPress;
    Clip VirtualItemPurchase;
    engine::Ref<engine::AudioSource> BGAudioSource;
    engine::Ref<engine::AudioSource> SFXAudioSource;
    std::shared_ptr<engine::AudioMixer> SoundMixer;
    bool Initialized = false;  // the menu music was started and not stopped since

    void Initialize() { LoadDefaultVolumes(); }
    // The saved music and effects levels, onto the mixer.
    void LoadDefaultVolumes();
    void SetMusicVolume(float volume);
    void SetSFXVolume(float volume);

    // Menu music starts only once until the loop is stopped; gameplay music always restarts.
    void PlayMusicLoop(SoundType audioType);
    void PauseMusicLoop();
    void ResumMusicLoop();
    void StopMusicLoop();
    // Fades the music source out, then plays the loop of `audioType` fading in.
    void CrossFadeMusicLoop(SoundType audioType);
    // Plays the cue's clip on the cue source; a music cue replays the clip it holds.
    void PlaySingleSFX(SoundType audioType);

    // Moves the music source's volume from 0 (In) or 1 (Out) to GamePlayVolume over `timer`
    // seconds of real time. An Out fade then plays `audio` on the music source and fades it in
    // over SoundFadeDuration.
    engine::Routine FadeSwitchAudio(float timer, FadeType fadeType, Clip audio);

private:
    void SetMixerFloat(std::string_view name, float value);
    void SetMusicSourceVolume(float volume);
    // The clip field a one-shot cue plays; nullptr for the music cues.
    const Clip* CueClip(SoundType audioType) const;
};

}  // namespace quillon::lumen
