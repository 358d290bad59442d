#include "platform/sdk/GameAnalyticsSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>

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

TEST_F(GameAnalyticsSettingsTest, SavedRecordIsReadBackByTheNextProcess) {
    auto& settings = GameAnalyticsSettings::Current();
    settings.AddPlatform(GameAnalyticsPlatform::Android);
    settings.AddPlatform(GameAnalyticsPlatform::iOS);
    EXPECT_TRUE(settings.SetKeys(1, "game", "secret"));
    settings.SetUseBuildNumberFromBuildSettings(true);
    std::string error;
    ASSERT_TRUE(settings.Save(&error)) << error;
    const auto saved = settings.Data();

    Relaunch();
    EXPECT_EQ(GameAnalyticsSettings::Current().Data(), saved);
}

TEST_F(GameAnalyticsSettingsTest, RecordWithSecretsIsReadableByItsOwnerOnly) {
    ASSERT_TRUE(GameAnalyticsSettings::Current().Save());
    const auto permissions = std::filesystem::status(File()).permissions();
    EXPECT_EQ(
        permissions & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
        std::filesystem::perms::none);
}

TEST_F(GameAnalyticsSettingsTest, IndexesOutsideTheListAreRefused) {
    auto& settings = GameAnalyticsSettings::Current();
    settings.AddPlatform(GameAnalyticsPlatform::Android);
    EXPECT_FALSE(settings.SetKeys(1, "game", "secret"));
    EXPECT_FALSE(settings.RemovePlatformAt(1));
    EXPECT_TRUE(settings.RemovePlatformAt(0));
    EXPECT_EQ(settings.PlatformCount(), 0u);
}

// The warning names the problem without quoting the record, which holds secret keys.
TEST_F(GameAnalyticsSettingsTest, UnreadableRecordStartsEmptyWithAWarning) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"Platforms": 3, "SecretKey": "hidden"})", "Platforms: expected an array"},
        {R"({"Platforms": [{"SecretKey": "hidden)", "not valid JSON"}};
    for (const auto& [text, problem] : cases) {
        std::ofstream(File()) << text;
        Relaunch();
        EXPECT_EQ(GameAnalyticsSettings::Current().PlatformCount(), 0u);
        ASSERT_EQ(Captured().Lines().size(), 1u);
        EXPECT_EQ(Captured().Lines()[0].level, engine::LogLevel::Warning);
        EXPECT_THAT(Captured().Lines()[0].text, HasSubstr(problem));
        EXPECT_THAT(Captured().Lines()[0].text, Not(HasSubstr("hidden")));
    }
}

}  // namespace
