#pragma once

#include <cstdint>
#include <vector>

#include "framework/level/LevelTypes.h"

namespace quillon::lumen {

// Seconds left as a percentage of the level's time; 0 for a level without time.
float TimeLeftPercent(int32_t secondsLeft, int32_t levelSeconds);
// The amount of the last band that holds the whole-number part of `percent`; 0 when none does.
int32_t RewardForPercent(const std::vector<RewardInfo>& bands, float percent);

}  // namespace quillon::lumen
