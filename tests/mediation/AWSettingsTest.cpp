/*
 * Checks the ad settings record and the static getters that read it. The getters work on one
 * shared instance, which a test installs itself, loads from a packaged resource or leaves absent,
 * in which case they return defaults and writes are dropped. Since the getters look at the record
 * anew, tests edit it in place and ask again. The cases cover loading, the lookup of placements by
 * name, the choice of ids by running platform, and the test ids used in their place.
 */
#include "mediation/AWSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "shared/ResourceFixture.h"
#include "support/TestProcess.h"

namespace {

using namespace quillon::adweave;
using quillon::shared::AdPlacement;
using quillon::shared::Networks;
using quillon::shared::PlacementNames;
using quillon::shared::Platforms;
using quillon::shared::Project;
using quillon::shared::RemoteNetworks;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// No packaged records: a test installs the record it needs.
class AWSettingsTest : public testing_support::ResourceFixture {
protected:
    // Returns the installed record itself, so a change made through the reference is seen by the
    // static getters at once.
    static AWSettings& Install(AWSettings settings = {}) {
        AWSettings::SetInstance(std::move(settings));
        return *AWSettings::Instance();
    }
};

// Sets the optional list even when it is empty, which differs from a project with no list at all.
Project WithPlacements(std::vector<AdPlacement> placements) {
    Project project;
    project.AdPlacements = std::move(placements);
    return project;
}

TEST_F(AWSettingsTest, WithoutARecordReadsDefaultsAndDropsWrites) {
    EXPECT_EQ(AWSettings::Instance(), nullptr);
    // Neither write has anywhere to go: the reads below still give the defaults, false and Google.
    AWSettings::SetLogs(true);
    AWSettings::SetPlatform(Platforms::Apple);
    EXPECT_FALSE(AWSettings::Logs());
    EXPECT_EQ(AWSettings::Platform(), Platforms::Google);
    EXPECT_TRUE(AWSettings::GetBanner());
    EXPECT_FALSE(AWSettings::GetNativeOverlay());
    EXPECT_FLOAT_EQ(AWSettings::GetAdDelay(), 0.5f);
    EXPECT_EQ(AWSettings::MRECPosition(), MRECPositions::BOTTOMLEFT);
    EXPECT_EQ(AWSettings::BannerPosition(), BannerPositions::TOP);
    EXPECT_THAT(AWSettings::GetNetworkPriority(), IsEmpty());
    EXPECT_EQ(AWSettings::GetPlacementDataByName(PlacementNames::Banner), std::nullopt);
    // The calls above add up to one error line, not one for each call.
    EXPECT_THAT(LinesAt(engine::LogLevel::Error),
                ElementsAre("[ADWEAVE] AWSettings instance is null!"));
}

TEST_F(AWSettingsTest, BrokenPackagedRecordIsAbsentWithOneError) {
    // A number where a list is expected makes the whole record unreadable; it is not loaded in
    // part.
    WriteResource("QuillonGames/AdWeave/AWSettings", R"({"networkPriority": 0})");
    EXPECT_EQ(AWSettings::Instance(), nullptr);
    // The second call gives null again but adds no second error.
    EXPECT_EQ(AWSettings::Instance(), nullptr);
    EXPECT_THAT(LinesAt(engine::LogLevel::Error),
                ElementsAre(AllOf(HasSubstr("[ADWEAVE] Packaged settings could not be read"),
                                  HasSubstr("networkPriority: expected an array"))));
}

// The game's own packaged record.
class PackagedAWSettingsTest : public testing_support::TestProcess {};

// Unlike the tests on the resource fixture, this one reads the record that ships with the game, so
// a change to that record can fail it.
TEST_F(PackagedAWSettingsTest, LoadsThePackagedRecord) {
    const AWSettings* settings = AWSettings::Instance();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(Captured().Lines().empty());
    EXPECT_TRUE(settings->remoteConfig);
    EXPECT_EQ(settings->remoteNetwork, RemoteNetworks::BEACON);
    EXPECT_THAT(settings->networkPriority, ElementsAre(Networks::ADMOB, Networks::LEVELPLAY_PRIMARY,
                                                       Networks::LEVELPLAY_SECONDARY));
    EXPECT_FALSE(settings->testMode);
    // The project is present but empty, which is not the same as absent: a lookup in it reports
    // missing placements, not a missing project.
    EXPECT_EQ(settings->projectData, Project{});
    ASSERT_TRUE(AWSettings::GetAdMobIds());
    // Checks that an id is there but not which one, so the ids can be changed without touching the
    // test.
    EXPECT_FALSE(AWSettings::GetAdMobIds()->AppId.empty());
    ASSERT_TRUE(AWSettings::GetLevelPlayIDs());
    EXPECT_FALSE(AWSettings::GetLevelPlayIDs()->AdUnits_Primary.InterstitialId.empty());
}

TEST_F(AWSettingsTest, AbsentProjectDataIsRefusedAndTheOldOneStays) {
    Install();
    AWSettings::SetProjectData(WithPlacements({{true, "Banner", 10}}));
    AWSettings::SetProjectData(std::nullopt);
    EXPECT_THAT(
        LinesAt(engine::LogLevel::Error),
        ElementsAre("[ADWEAVE] Project data is null. Please provide a valid project data."));
    // The placement from the first call is still found, so the refused call did not clear it.
    EXPECT_TRUE(AWSettings::GetPlacementDataByName(PlacementNames::Banner));
}

// One lookup: the project to search, the name wanted, the placement to be found and the exact list
// of errors.
struct LookupCase {
    const char* name;
    std::optional<Project> project;
    PlacementNames wanted;
    std::optional<AdPlacement> expected;
    std::vector<std::string> errors;
};

class PlacementLookup : public AWSettingsTest, public testing::WithParamInterface<LookupCase> {};

TEST_P(PlacementLookup, FindsByNameIgnoringCase) {
    // Set directly on the record, because SetProjectData refuses an absent project and the first
    // row needs one.
    Install().projectData = GetParam().project;
    EXPECT_EQ(AWSettings::GetPlacementDataByName(GetParam().wanted), GetParam().expected);
    EXPECT_EQ(LinesAt(engine::LogLevel::Error), GetParam().errors);
}

// Differs from the next one in the case of its name and in its other fields, so the result shows
// which of the two was found.
const AdPlacement kLowerCase{false, "levelcomplete", 0};
const AdPlacement kExact{true, "LevelComplete", 10};

// The first match in list order wins, even when a later entry has the exact spelling. A name that
// is not found is no error, and an entry without a name is passed over.
INSTANTIATE_TEST_SUITE_P(
    AWSettingsTest, PlacementLookup,
    testing::Values(LookupCase{"NoProject",
                               std::nullopt,
                               PlacementNames::Banner,
                               std::nullopt,
                               {"[ADWEAVE] Project data is null!"}},
                    LookupCase{"NoPlacements",
                               Project{},
                               PlacementNames::Banner,
                               std::nullopt,
                               {"[ADWEAVE] Ad placements data is null or empty!"}},
                    LookupCase{"EmptyPlacements",
                               WithPlacements({}),
                               PlacementNames::Banner,
                               std::nullopt,
                               {"[ADWEAVE] Ad placements data is null or empty!"}},
                    LookupCase{"FirstMatchIgnoringCase",
                               WithPlacements({kLowerCase, kExact}),
                               PlacementNames::LevelComplete,
                               kLowerCase,
                               {}},
                    LookupCase{"NoMatchIsQuiet",
                               WithPlacements({kExact, {true, std::nullopt, 0}}),
                               PlacementNames::LevelFailed,
                               std::nullopt,
                               {}}),
    [](const auto& caseInfo) { return caseInfo.param.name; });

TEST_F(AWSettingsTest, IdentifiersComeFromTheRunningPlatformsField) {
    AWSettings& settings = Install();
    settings.levelPlayIDs_Google = LevelPlayIDs("google");
    settings.levelPlayIDs_Apple = LevelPlayIDs("apple");
    settings.levelPlayIDs_Amazon = LevelPlayIDs("amazon");
    settings.admobIDs_Apple = AdMobIDs("apple-app");
    // UDP has no id field of its own, so it gets nothing even while the other three are filled.
    const std::vector<std::pair<Platforms, std::optional<std::string>>> expected{
        {Platforms::Google, "google"},
        {Platforms::Apple, "apple"},
        {Platforms::Amazon, "amazon"},
        {Platforms::UDP, std::nullopt}};
    for (const auto& [platform, appKey] : expected) {
        settings.platform = platform;
        const auto ids = AWSettings::GetLevelPlayIDs();
        EXPECT_EQ(ids ? std::optional(ids->AppKey) : std::nullopt, appKey)
            << engine::ToString(platform);
    }
    settings.platform = Platforms::Apple;
    EXPECT_EQ(AWSettings::GetAdMobIds()->AppId, "apple-app");
    settings.platform = Platforms::Google;
    // Only Apple's AdMob ids were set. An empty field gives nothing, and another platform's ids
    // are not borrowed.
    EXPECT_EQ(AWSettings::GetAdMobIds(), std::nullopt);
}

// LevelPlay's demo set: an 8-character hexadecimal app key and 16-character units.
void ExpectLevelPlayShape(const LevelPlayIDs& ids) {
    EXPECT_TRUE(std::regex_match(ids.AppKey, std::regex("[0-9a-f]{8}"))) << ids.AppKey;
    const LevelPlayAdUnits& units = ids.AdUnits_Primary;
    for (const std::string& unit :
         {units.BannerId, units.MrecId, units.InterstitialId, units.RewardedId}) {
        EXPECT_TRUE(std::regex_match(unit, std::regex("[0-9a-z]{16}"))) << unit;
    }
    EXPECT_EQ(ids.AdUnits_Secondary, ids.AdUnits_Primary);
}

TEST_F(AWSettingsTest, LevelPlayTestIdsShareTheAndroidSetExceptOnApple) {
    AWSettings& settings = Install();
    settings.platform = Platforms::UDP;
    // UDP has no configured ids, yet the test ids below are available to it.
    EXPECT_EQ(AWSettings::GetLevelPlayIDs(), std::nullopt);
    const auto android = AWSettings::GetLevelPlayTestIds();
    ASSERT_TRUE(android);
    ExpectLevelPlayShape(*android);
    for (const Platforms platform : {Platforms::Google, Platforms::Amazon}) {
        settings.platform = platform;
        EXPECT_EQ(AWSettings::GetLevelPlayTestIds(), android);
    }

    settings.platform = Platforms::Apple;
    const auto apple = AWSettings::GetLevelPlayTestIds();
    ASSERT_TRUE(apple);
    ExpectLevelPlayShape(*apple);
    EXPECT_NE(apple->AppKey, android->AppKey);
    EXPECT_NE(apple->AdUnits_Primary.BannerId, android->AdUnits_Primary.BannerId);
    EXPECT_NE(apple->AdUnits_Primary.InterstitialId, android->AdUnits_Primary.InterstitialId);
    // The Apple set has its own banner but takes its MREC from the Android banner, so this is not
    // a slip for the Apple one.
    EXPECT_EQ(apple->AdUnits_Primary.MrecId, android->AdUnits_Primary.BannerId);
    EXPECT_EQ(android->AdUnits_Primary.MrecId, android->AdUnits_Primary.BannerId);
    EXPECT_EQ(apple->AdUnits_Primary.RewardedId, android->AdUnits_Primary.RewardedId);

    // A value that matches no known platform gets no test ids, unlike UDP, which falls under the
    // Android set.
    settings.platform = static_cast<Platforms>(9);
    EXPECT_EQ(AWSettings::GetLevelPlayTestIds(), std::nullopt);
}

TEST_F(AWSettingsTest, AdMobTestIdsKeepTheConfiguredAppId) {
    AWSettings& settings = Install();
    settings.admobIDs_Google = AdMobIDs("ca-app-pub-1111111111111111~1111111111");
    settings.admobIDs_Apple = AdMobIDs("ca-app-pub-2222222222222222~2222222222");
    // UDP takes the Android test units and, with them, the app id configured for Google.
    settings.platform = Platforms::UDP;
    const auto android = AWSettings::GetAdMobTestIds();
    ASSERT_TRUE(android);
    EXPECT_EQ(android->AppId, "ca-app-pub-1111111111111111~1111111111");
    // The units expected here are AdMob's public demo units, while the app id comes from the
    // record.
    EXPECT_EQ(android->AdUnits.BannerId, "ca-app-pub-3940256099942544/6300978111");
    EXPECT_EQ(android->AdUnits.MrecId, android->AdUnits.BannerId);
    EXPECT_EQ(android->AdUnits.InterstitialId, "ca-app-pub-3940256099942544/1033173712");

    settings.platform = Platforms::Apple;
    const auto apple = AWSettings::GetAdMobTestIds();
    ASSERT_TRUE(apple);
    EXPECT_EQ(apple->AppId, "ca-app-pub-2222222222222222~2222222222");
    EXPECT_EQ(apple->AdUnits.BannerId, "ca-app-pub-3940256099942544/2934735716");
    EXPECT_EQ(apple->AdUnits.MrecId, apple->AdUnits.BannerId);
    EXPECT_EQ(apple->AdUnits.AppOpenId, "ca-app-pub-3940256099942544/5575463023");

    settings.admobIDs_Apple.reset();
    // Without configured Apple ids the result is still present. Its app id is then empty.
    EXPECT_EQ(AWSettings::GetAdMobTestIds()->AppId, "");
    settings.platform = static_cast<Platforms>(9);
    EXPECT_EQ(AWSettings::GetAdMobTestIds(), std::nullopt);
}

}  // namespace
