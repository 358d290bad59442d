/*
 * Checks that engine::Random repeats its sequence for a given seed, even after the fixture's
 * Relaunch, and that a range includes its low end but not its high one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Random.h"
#include "support/TestProcess.h"

namespace {

class RandomTest : public testing_support::TestProcess {
protected:
    std::vector<float> Draw(int count) {
        std::vector<float> values;
        for (int i = 0; i < count; ++i) {
            values.push_back(engine::Random::Value());
        }
        return values;
    }
};

TEST_F(RandomTest, TheSameSeedRepeatsTheSequenceAcrossLaunches) {
    engine::Random::Reseed(42);
    auto first = Draw(20);
    Relaunch();
    engine::Random::Reseed(42);
    EXPECT_EQ(Draw(20), first);
    engine::Random::Reseed(43);
    EXPECT_NE(Draw(20), first);
}

TEST_F(RandomTest, RangesStayInsideTheirBounds) {
    for (int i = 0; i < 1000; ++i) {
        float f = engine::Random::Range(-2.0f, 3.0f);
        EXPECT_GE(f, -2.0f);
        EXPECT_LT(f, 3.0f);
        int n = engine::Random::Range(5, 8);
        EXPECT_GE(n, 5);
        EXPECT_LT(n, 8);
    }
    // An empty range is the exception to the exclusive upper end: with both ends equal, that value
    // comes back.
    EXPECT_EQ(engine::Random::Range(4, 4), 4);
}

}  // namespace
