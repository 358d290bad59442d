/*
 * Looks up and changes a mixer's named float parameters, whose set of names is fixed at
 * construction, and turns one of them into a group's gain.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>

namespace engine {

AudioMixer::AudioMixer(std::string name, const std::vector<std::pair<std::string, float>>& exposed)
    : name_(std::move(name)), parameters_(exposed.begin(), exposed.end()) {}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    auto found = parameters_.find(name);
    if (found == parameters_.end()) {
        return false;
    }
    found->second = value;
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    auto found = parameters_.find(name);
    if (found == parameters_.end()) {
        return false;
    }
    value = found->second;
    return true;
}

float AudioMixerGroup::Level() const {
    // Stays 1 without a mixer too, since GetFloat writes only when it finds the name; a stored
    // -0.5 comes out as 0.
    float level = 1;
    if (audioMixer != nullptr) {
        audioMixer->GetFloat(volumeParameter, level);
    }
    return std::max(level, 0.0f);
}

}  // namespace engine
