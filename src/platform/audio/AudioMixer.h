#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// A mixer asset: a name and the float parameters it exposes to scripts.
class AudioMixer {
public:
    AudioMixer(std::string name, const std::vector<std::pair<std::string, float>>& exposed);

    const std::string& Name() const { return name_; }
    // False, changing nothing, for a name the mixer does not expose.
    bool SetFloat(std::string_view name, float value);
    // False, leaving `value` as it is, for a name the mixer does not expose.
    bool GetFloat(std::string_view name, float& value) const;

private:
    std::string name_;
    std::map<std::string, float, std::less<>> parameters_;
};

// An output of a mixer that sources play through. Its level, a gain applied to every sound routed
// to it, is the value of one exposed parameter of the mixer.
struct AudioMixerGroup {
    std::string name;
    std::shared_ptr<const AudioMixer> audioMixer;
    std::string volumeParameter;

    // The parameter's value, never below 0; 1 when the mixer does not expose it.
    float Level() const;
};

}  // namespace engine
