/*
 * Interpolates a position track at a given time by binary search, which needs the keys sorted.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>

#include <glm/common.hpp>

namespace engine {

glm::vec3 PositionTrack::Sample(double time) const {
    if (keys.empty()) {
        return glm::vec3(0.0f);
    }
    auto after = std::ranges::upper_bound(keys, time, {}, &PositionKey::time);
    if (after == keys.begin()) {
        return keys.front().position;
    }
    if (after == keys.end()) {
        return keys.back().position;
    }
    // The search found the first key later than the time, so span is above zero. Keys at 1 and 3
    // sampled at 1.5 give t = 0.25.
    const PositionKey& from = *(after - 1);
    const double span = after->time - from.time;
    const auto t = static_cast<float>((time - from.time) / span);
    return glm::mix(from.position, after->position, t);
}

}  // namespace engine
