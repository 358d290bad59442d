/*
 * Condenses one run's frame durations, given in seconds, into count, mean, 95th percentile and
 * slowest in milliseconds, and formats that summary as one line of text.
 */
#include "app/play/FrameTimes.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <fmt/format.h>

namespace lasso::play {

FrameTimeSummary SummariseFrameTimes(std::vector<double> seconds) {
    if (seconds.empty()) {
        return {};
    }
    std::ranges::sort(seconds);
    const size_t count = seconds.size();
    // Nearest rank counts from 1: 30 frames give ceil(28.5) = 29, read at index 28. The empty case
    // has returned, so the rank is at least 1.
    const auto rank = static_cast<size_t>(std::ceil(0.95 * static_cast<double>(count)));
    const double total = std::accumulate(seconds.begin(), seconds.end(), 0.0);
    return {count, 1000 * total / static_cast<double>(count), 1000 * seconds[rank - 1],
            1000 * seconds.back()};
}

std::string ToString(const FrameTimeSummary& summary) {
    return fmt::format(
        "Frame times: {0} frames, mean {1:.2f} ms, 95th percentile {2:.2f} ms, slowest {3:.2f} ms",
        summary.frames, summary.meanMs, summary.p95Ms, summary.slowestMs);
}

}  // namespace lasso::play
