/*
 * Kills a process again and again while it adds to the notification store, then checks that the
 * file on disk is whole. The writer and the check each open their own store, so the file is what
 * links one round to the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/io/TemporaryFolder.h"
#include "platform/services/NotificationStore.h"
#include "support/KilledWriter.h"

namespace {

constexpr int kRounds = 150;
constexpr int kLongestDelayMicroseconds = 3000;

// Each write adds one notification numbered after those before it: a broken or mixed file shows.
TEST(NotificationStoreCrashTest, KilledWhileSchedulingLeavesThePreviousOrTheNewFile) {
    engine::TemporaryFolder folder{"notifications-crash"};
    const std::filesystem::path file = folder.Path() / engine::services::kNotificationsFile;
    size_t last = 0;
    testing_support::RunKilledWriters(
        kRounds, kLongestDelayMicroseconds,
        [&] {
            engine::services::NotificationStore store(file);
            // The number comes from the file, so after three stored notifications the next is
            // "reminder3", whatever earlier kills cut off.
            const size_t next = store.Scheduled().size();
            store.Schedule({"reminder" + std::to_string(next),
                            "Lasso Ranch",
                            "The herd misses you " + std::to_string(next),
                            {}});
        },
        [&](int) {
            engine::services::NotificationStore store(file);
            ASSERT_FALSE(std::filesystem::exists(file.string() + ".bad"));
            const auto& scheduled = store.Scheduled();
            // An equal size is allowed, since the kill may come before the new file is in place. A
            // smaller one would mean that stored notifications were lost.
            ASSERT_GE(scheduled.size(), last);
            for (size_t i = 0; i < scheduled.size(); ++i) {
                ASSERT_EQ(scheduled[i].id, "reminder" + std::to_string(i));
            }
            last = scheduled.size();
        });
    // Without this, the test would also pass if no write had ever completed.
    EXPECT_GT(last, 0u);
}

}  // namespace
