/*
 * Runs SummariseFrameTimes over a table of frame lengths in seconds and checks the count, mean,
 * 95th percentile and slowest frame in milliseconds, then the one-line text that ToString makes of
 * a summary.
 */
#include "app/play/FrameTimes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using lasso::play::FrameTimeSummary;
using lasso::play::SummariseFrameTimes;

struct SummaryCase {
    const char* name;
    std::vector<double> seconds;
    FrameTimeSummary expected;
};

TEST(FrameTimesTest, MeanNearestRankPercentileAndSlowest) {
    std::vector<double> twenty;  // 20 ms first, then 1 ms … 19 ms: the order does not matter
    twenty.push_back(0.020);
    for (int ms = 1; ms < 20; ++ms) {
        twenty.push_back(ms / 1000.0);
    }
    // For twenty frames the mean is 210 / 20 = 10.5 ms. The nearest rank is 0.95 * 20 = 19, so the
    // 19th smallest value is the percentile, with no interpolation. No frames give zeros.
    const std::vector<SummaryCase> cases{
        {"none", {}, {0, 0, 0, 0}},
        {"one", {0.004}, {1, 4, 4, 4}},
        {"twenty", twenty, {20, 10.5, 19, 20}},
    };
    for (const SummaryCase& c : cases) {
        SCOPED_TRACE(c.name);
        const FrameTimeSummary summary = SummariseFrameTimes(c.seconds);
        EXPECT_EQ(summary.frames, c.expected.frames);
        EXPECT_NEAR(summary.meanMs, c.expected.meanMs, 1e-9);
        EXPECT_NEAR(summary.p95Ms, c.expected.p95Ms, 1e-9);
        EXPECT_NEAR(summary.slowestMs, c.expected.slowestMs, 1e-9);
    }
    EXPECT_EQ(ToString(SummariseFrameTimes(twenty)),
              "Frame times: 20 frames, mean 10.50 ms, 95th percentile 19.00 ms, slowest 20.00 ms");
}

}  // namespace
