/*
 * Reduces the time left to a percentage and finds the reward band that holds it.
 */
#include "framework/level/RewardRules.h"

#include <cmath>

namespace quillon::lumen {

float TimeLeftPercent(int32_t secondsLeft, int32_t levelSeconds) {
    if (levelSeconds == 0) {
        return 0;
    }
    // Multiplying in double avoids the int32_t overflow that secondsLeft * 100 could reach.
    return static_cast<float>(static_cast<double>(secondsLeft) * 100.0 / levelSeconds);
}

int32_t RewardForPercent(const std::vector<RewardInfo>& bands, float percent) {
    // Cutting the fraction leaves no gap between neighbouring whole-number bands: 49.7 becomes 49
    // and fits 0 to 49.
    const float whole = std::trunc(percent);
    int32_t amount = 0;
    for (const RewardInfo& band : bands) {
        if (band.MinMaxTime.x <= whole && whole <= band.MinMaxTime.y) {
            amount = band.RewardAmount;
        }
    }
    return amount;
}

}  // namespace quillon::lumen
