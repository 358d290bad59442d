/*
 * Lists what can be heard now by walking the audio sources and skipping those muted, paused or
 * inactive.
 */
#include "platform/audio/AudibleSounds.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"

namespace engine {

namespace {

AudibleSound Describe(const AudioSource& source, const AudioPlayback& playback) {
    // The three factors multiply: 0.5, 0.8 and 0.5 give 0.2. A sound at zero volume is still
    // listed.
    return AudibleSound{source.GetGameObject().Path(), playback.clip, playback.time,
                        source.Volume() * playback.volumeScale * source.MixerLevel()};
}

}  // namespace

std::vector<AudibleSound> AudibleSounds() {
    std::vector<AudibleSound> sounds;
    for (const AudioSource* source : FindObjectsOfType<AudioSource>()) {
        if (source->mute || source->IsPaused() || !source->IsActiveAndEnabled()) {
            continue;
        }
        if (source->IsPlaying()) {
            sounds.push_back(Describe(*source, *source->ClipPlayback()));
        }
        // One-shots are independent of the main clip, so one source can add several entries, or
        // some while its clip is stopped.
        for (const AudioPlayback& oneShot : source->OneShots()) {
            sounds.push_back(Describe(*source, oneShot));
        }
    }
    return sounds;
}

}  // namespace engine
