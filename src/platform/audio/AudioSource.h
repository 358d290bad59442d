#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Component.h"

namespace engine {

// A clip being played: its position in seconds and the frame it began or resumed in, whose time
// has not passed for it yet.
struct AudioPlayback {
    AudioClip clip;
    float volumeScale = 1;
    double time = 0;
    int64_t sinceFrame = 0;
};

// Plays its clip, and any number of one-shots beside it, on unscaled time: pausing the game does
// not hold the sound. A source plays only while active and enabled; disabling it stops it.
class AudioSource : public Component {
public:
    bool loop = false;
    bool mute = false;
    std::optional<AudioMixerGroup> outputAudioMixerGroup;

    const std::optional<AudioClip>& Clip() const { return clip_; }
    // A new clip stops the one playing; one-shots go on.
    void SetClip(std::optional<AudioClip> clip);
    float Volume() const { return volume_; }
    // Clamped to 0..1.
    void SetVolume(float volume);

    // Plays the clip from its start (nothing without a clip) and lifts a pause.
    void Play();
    // Plays `clip` once beside the clip, at the source's volume times `volumeScale`.
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1);
    // Holds the clip and the one-shots where they are.
    void Pause();
    void UnPause();
    // Ends the clip and every one-shot.
    void Stop();

    bool IsPlaying() const { return main_.has_value() && !paused_; }
    bool IsPaused() const { return paused_; }
    // Position in the clip, in seconds; 0 when it is not playing.
    double PlaybackTime() const { return main_ ? main_->time : 0; }
    // The clip's playback, kept while paused; empty when it is not playing.
    const std::optional<AudioPlayback>& ClipPlayback() const { return main_; }
    const std::vector<AudioPlayback>& OneShots() const { return oneShots_; }
    // The level of the output group; 1 without one.
    float MixerLevel() const;

protected:
    void Update() override;
    void OnDisable() override;

private:
    bool CanPlay() const;

    std::optional<AudioClip> clip_;
    float volume_ = 1;
    std::optional<AudioPlayback> main_;
    std::vector<AudioPlayback> oneShots_;
    bool paused_ = false;
};

}  // namespace engine
