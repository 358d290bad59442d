#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace lasso::play {

// What a run of frames took, in milliseconds of wall time.
struct FrameTimeSummary {
    size_t frames = 0;
    double meanMs = 0;
    double p95Ms = 0;  // 95th percentile, nearest rank
    double slowestMs = 0;

    bool operator==(const FrameTimeSummary&) const = default;
};

// The summary of frame times given in seconds; all zero without any.
FrameTimeSummary SummariseFrameTimes(std::vector<double> seconds);

// "Frame times: N frames, mean X ms, 95th percentile Y ms, slowest Z ms".
std::string ToString(const FrameTimeSummary& summary);

}  // namespace lasso::play
