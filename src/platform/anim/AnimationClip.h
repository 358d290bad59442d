#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/Message.h"

namespace engine {

// At `time` seconds into its clip, calls the handler named `handler` on the components of the
// animator's object.
struct AnimationEvent {
    double time = 0;
    std::string handler;
    MessageArg arg{};
};

struct PositionKey {
    double time = 0;
    glm::vec3 position{0.0f};
};

// Local positions of one object below the animator's ("Rope/Loop"; empty: the animator's own
// object), keyed in time order.
struct PositionTrack {
    std::string path;
    std::vector<PositionKey> keys{};

    // Linear between the keys around `time`, held before the first and after the last; the
    // origin without keys.
    glm::vec3 Sample(double time) const;
};

// What a state plays: its length in seconds of game time (zero: the state holds, nothing plays),
// whether it repeats, its events and its tracks.
struct AnimationClip {
    double length = 0;
    bool loop = false;
    std::vector<AnimationEvent> events{};
    std::vector<PositionTrack> tracks{};
};

}  // namespace engine
