#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace engine {

// One sound that plays this frame, as an output back end mixes it.
struct AudibleSound {
    std::string source;  // path of the source's object
    AudioClip clip;
    double time = 0;   // position in the clip, in seconds
    float volume = 0;  // source volume × one-shot scale × level of the output group

    bool operator==(const AudibleSound&) const = default;
};

// Every sound playing on an active, unmuted source of the current process, in scene order: a
// source's clip, then its one-shots. Paused sounds are left out; silent ones (volume 0) are not.
std::vector<AudibleSound> AudibleSounds();

}  // namespace engine
