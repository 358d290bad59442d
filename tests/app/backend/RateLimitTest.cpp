#include "app/backend/RateLimit.h"

#include <gmock/gmock.h>

#include <string>

namespace {

using lasso::backend::ReviewRateLimit;
using lasso::backend::TokenBuckets;
using Clock = TokenBuckets::Clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

TEST(RateLimit, AdmitsTheLimitThenRefillsOverTheWindow) {
    TokenBuckets buckets(3, 60);  // 3 per minute: one token back every 20 s
    const Clock::time_point start{};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(buckets.HasToken("a", start, nullptr)) << i;
        buckets.Take("a", start);
    }
    double wait = 0;
    EXPECT_FALSE(buckets.HasToken("a", start, &wait));
    EXPECT_NEAR(wait, 20, 1e-6);
    EXPECT_TRUE(buckets.HasToken("b", start, nullptr));  // another key has its own bucket
    EXPECT_FALSE(buckets.HasToken("a", start + seconds(19), &wait));
    EXPECT_NEAR(wait, 1, 1e-6);
    EXPECT_TRUE(buckets.HasToken("a", start + seconds(20), nullptr));

    TokenBuckets unlimited(0, 60);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_TRUE(unlimited.HasToken("a", start, nullptr));
        unlimited.Take("a", start);
    }
}

TEST(RateLimit, ReviewsAreLimitedPerUserAndPerAddress) {
    ReviewRateLimit limit(2, 3, 60);
    const Clock::time_point now{};
    double retry = 0;
    EXPECT_TRUE(limit.Admit("userA", "10.0.0.1", now, &retry));
    EXPECT_TRUE(limit.Admit("userA", "10.0.0.1", now, &retry));
    EXPECT_FALSE(limit.Admit("userA", "10.0.0.1", now, &retry));  // the user's two are used
    EXPECT_NEAR(retry, 30, 1e-6);
    EXPECT_FALSE(limit.Admit("userA", "10.0.0.2", now, &retry));  // from any address
    EXPECT_TRUE(limit.Admit("userB", "10.0.0.1", now, &retry));   // the address's third
    EXPECT_FALSE(limit.Admit("userC", "10.0.0.1", now, &retry));  // the address's are used
    EXPECT_NEAR(retry, 20, 1e-6);
    EXPECT_TRUE(limit.Admit("userC", "10.0.0.2", now, &retry));
    // A refused review takes no token: userC still has one left on another address.
    EXPECT_TRUE(limit.Admit("userC", "10.0.0.3", now, &retry));
    EXPECT_TRUE(limit.Admit("userA", "10.0.0.1", now + seconds(30), &retry));
}

TEST(RateLimit, ForgetsFullBucketsSoManyKeysDoNotPileUp) {
    TokenBuckets buckets(1, 1);
    Clock::time_point now{};
    for (int i = 0; i < 200'000; ++i) {
        const std::string key = "user" + std::to_string(i);
        ASSERT_TRUE(buckets.HasToken(key, now, nullptr));
        buckets.Take(key, now);
        now += milliseconds(1);
        ASSERT_LT(buckets.Size(), 4000u) << i;
    }
    // A key seen 200 s ago has its token back.
    EXPECT_TRUE(buckets.HasToken("user0", now, nullptr));
}

}  // namespace
