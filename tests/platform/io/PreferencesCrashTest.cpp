/*
 * Kills writers at work again and again and checks after each round that the preferences file
 * holds one complete save. The writer raises the stored counter by one, so progress passes from
 * round to round only through the file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/io/Preferences.h"
#include "platform/io/TemporaryFolder.h"
#include "support/KilledWriter.h"

namespace {

constexpr int kRounds = 150;
constexpr int kLongestDelayMicroseconds = 3000;

// Two keys written together: a file pieced together from two writes would show.
TEST(PreferencesCrashTest, KilledWhileSavingLeavesThePreviousOrTheNewFile) {
    engine::TemporaryFolder folder{"prefs-crash"};
    const std::filesystem::path file = folder.Path() / "preferences.json";
    int last = 0;
    testing_support::RunKilledWriters(
        kRounds, kLongestDelayMicroseconds,
        [&] {
            engine::Preferences prefs(file);
            const int next = prefs.GetInt("Counter") + 1;
            prefs.SetInt("Counter", next);
            prefs.SetString("Echo", std::to_string(next));
            prefs.Save();
        },
        [&](int) {
            engine::Preferences prefs(file);
            ASSERT_EQ(prefs.LastError(), "");
            ASSERT_FALSE(std::filesystem::exists(file.string() + ".bad"));
            const int counter = prefs.GetInt("Counter");
            // Equal is allowed, since a writer killed before its save took effect leaves the
            // earlier number, but the counter must not fall back.
            ASSERT_GE(counter, last);
            // The fallback "0" matches a counter of 0 while no save has succeeded yet.
            ASSERT_EQ(prefs.GetString("Echo", "0"), std::to_string(counter));
            last = counter;
        });
    EXPECT_GT(last, 0);  // the children did write
}

}  // namespace
