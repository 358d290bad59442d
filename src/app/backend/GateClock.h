#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace lasso::backend {

// The clock of the request gate's deadlines.
using GateClock = std::chrono::steady_clock;

// Milliseconds for poll() until `when`, rounded up, between 0 and `cap`.
inline int MillisecondsUntil(GateClock::time_point when, GateClock::time_point now, int cap) {
    if (when <= now) {
        return 0;
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(when - now).count();
    return static_cast<int>(std::min<std::int64_t>(left, cap));
}

}  // namespace lasso::backend
