/*
 * Checks that the settings live only as long as the run: Relaunch stands for a new start, after
 * which Current must hold default data whatever lies in the data folder. A second test covers the
 * bounds of the platform list.
 */
#include "platform/sdk/GameAnalyticsSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/io/AtomicFile.h"
#include "support/TestProcess.h"

namespace {

using engine::sdk::GameAnalyticsPlatform;
using engine::sdk::GameAnalyticsSettings;
using ::testing::HasSubstr;
using ::testing::Not;

class GameAnalyticsSettingsTest : public testing_support::TestProcess {
protected:
    std::filesystem::path File() const { return DataFolder() / "gameanalytics-settings.json"; }
};

// The keys live in memory: nothing holding them is written, and the next run starts empty even
// when an earlier build left its file behind.
TEST_F(GameAnalyticsSettingsTest, KeysStayInMemoryAndDoNotOutliveTheRun) {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // relaunch.
    std::ofstream(File())
        << R"({"Platforms": [{"Platform": 0, "GameKey": "old", "SecretKey": "old"}]})";
    Relaunch();
    EXPECT_EQ(GameAnalyticsSettings::Current().PlatformCount(), 0u);

    auto& settings = GameAnalyticsSettings::Current();
    settings.AddPlatform(GameAnalyticsPlatform::Android);
    settings.AddPlatform(GameAnalyticsPlatform::iOS);
    // Index 1 is the second platform added, iOS.
    EXPECT_TRUE(settings.SetKeys(1, "game", "secret"));
    settings.SetUseBuildNumberFromBuildSettings(true);
    // The planted file is removed so that finding one at the end would mean this run wrote it.
    std::filesystem::remove(File());

    Relaunch();
    EXPECT_EQ(GameAnalyticsSettings::Current().Data(), engine::sdk::GameAnalyticsSettingsData());
    for (const auto& entry : std::filesystem::directory_iterator(DataFolder())) {
        // An entry that yields no text counts as empty.
        const auto text = engine::ReadWholeFile(entry.path());
        EXPECT_THAT(text.value_or(""), Not(HasSubstr("secret"))) << entry.path();
    }
    EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(GameAnalyticsSettingsTest, IndexesOutsideTheListAreRefused) {
    auto& settings = GameAnalyticsSettings::Current();
    settings.AddPlatform(GameAnalyticsPlatform::Android);
    // With one platform, index 1 is the first one past the end.
    EXPECT_FALSE(settings.SetKeys(1, "game", "secret"));
    EXPECT_FALSE(settings.RemovePlatformAt(1));
    EXPECT_TRUE(settings.RemovePlatformAt(0));
    EXPECT_EQ(settings.PlatformCount(), 0u);
}

}  // namespace
