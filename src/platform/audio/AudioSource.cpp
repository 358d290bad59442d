/*
 * Keeps the playback positions of a source's clip and its one-shots, and makes no sound itself.
 * Play and PlayOneShot create playbacks stamped with the current frame, Update moves them on and
 * drops the finished ones, and a single pause flag holds them all.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace engine {

namespace {

AudioPlayback StartPlayback(const AudioClip& clip, float volumeScale) {
    return AudioPlayback{clip, volumeScale, 0, Time::frameCount()};
}

// Moves the playback on by the frame's unscaled time; false once a clip that does not loop ends.
bool Advance(AudioPlayback& playback, bool loops) {
    // A playback stamped in frame 10 first moves in frame 11, so it is not charged for time before
    // it began.
    if (Time::frameCount() <= playback.sinceFrame) {
        return true;
    }
    playback.time += Time::unscaledDeltaTime();
    if (playback.time < playback.clip.length) {
        return true;
    }
    if (loops && playback.clip.length > 0) {
        // Keeps the overshoot: a looping 2 s clip that reaches 2.1 s goes on at 0.1 s. The length
        // check above keeps fmod from dividing by zero.
        playback.time = std::fmod(playback.time, playback.clip.length);
        return true;
    }
    return false;
}

}  // namespace

void AudioSource::SetClip(std::optional<AudioClip> clip) {
    clip_ = std::move(clip);
    main_.reset();
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

bool AudioSource::CanPlay() const {
    if (!IsActiveAndEnabled()) {
        LogWarning("Can not play a disabled audio source");
        return false;
    }
    return true;
}

void AudioSource::Play() {
    if (!CanPlay()) {
        return;
    }
    // The flag is shared, so one-shots held by a pause go on as well.
    paused_ = false;
    if (clip_) {
        main_ = StartPlayback(*clip_, 1);
    } else {
        main_.reset();
    }
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
    if (CanPlay()) {
        oneShots_.push_back(StartPlayback(clip, std::max(volumeScale, 0.0f)));
    }
}

void AudioSource::Pause() {
    // With nothing playing the flag stays false, so a sound started later is not held by an
    // earlier Pause.
    paused_ = main_.has_value() || !oneShots_.empty();
}

void AudioSource::UnPause() {
    if (!paused_) {
        return;
    }
    paused_ = false;
    const int64_t frame = Time::frameCount();
    if (main_) {
        // A fresh stamp makes Advance skip the rest of this frame, so the position moves again
        // from the next one.
        main_->sinceFrame = frame;
    }
    for (AudioPlayback& oneShot : oneShots_) {
        oneShot.sinceFrame = frame;
    }
}

void AudioSource::Stop() {
    main_.reset();
    oneShots_.clear();
    paused_ = false;
}

float AudioSource::MixerLevel() const {
    return outputAudioMixerGroup ? outputAudioMixerGroup->Level() : 1.0f;
}

void AudioSource::Update() {
    if (paused_) {
        return;
    }
    if (main_ && !Advance(*main_, loop)) {
        main_.reset();
    }
    std::erase_if(oneShots_, [](AudioPlayback& oneShot) { return !Advance(oneShot, false); });
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace engine
