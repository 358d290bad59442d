/*
 * Covers the settings record of the game: its defaults, loading and caching, the values chosen by
 * platform, the copy pushed to the shared and mediation settings, and the checks made before a
 * build. Most tests start from a fresh record without packaged data and change it through the
 * shared instance, which the static getters read as well. One fixture reads the real packaged
 * record instead. Parameterised suites walk through platforms, signature lengths and build checks,
 * where the order of the checks decides which message is reported.
 */
#include "framework/settings/LUMSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "mediation/AWSettings.h"
#include "shared/ResourceFixture.h"
#include "shared/SharedUtils.h"
#include "support/TestProcess.h"

namespace {

using namespace quillon::lumen;
using quillon::adweave::AWSettings;
using quillon::shared::Brands;
using quillon::shared::Networks;
using quillon::shared::Orientation;
using quillon::shared::PlacementNames;
using quillon::shared::Platforms;
using quillon::shared::ProjectCategory;
using quillon::shared::SharedUtils;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// No packaged records: every test starts from a fresh record.
class LUMSettingsTest : public testing_support::ResourceFixture {};

TEST_F(LUMSettingsTest, FreshRecordHoldsTheDefaults) {
    const LUMSettings& settings = LUMSettings::Instance();
    // The braced list holds copies of the six strings, which live until the loop ends.
    for (const std::string& link :
         {settings.RateUs_Google, settings.RateUs_Amazon, settings.RateUs_Apple,
          settings.MoreGames_Google, settings.MoreGames_Amazon, settings.MoreGames_Apple}) {
        EXPECT_EQ(link, "Not Fetched");
    }
    EXPECT_FLOAT_EQ(LUMSettings::GetPauseTimeScale(), 0.01f);
    EXPECT_FLOAT_EQ(LUMSettings::GetDefaultTimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(LUMSettings::GetFadeSpeed(), 0.5f);
    EXPECT_TRUE(LUMSettings::EnableFadeTransition());
    EXPECT_EQ(LUMSettings::GetPlayableLevels(), 10);
    EXPECT_EQ(LUMSettings::GetTotalPlayers(), 3);
    EXPECT_TRUE(LUMSettings::GetLockLevels());
    EXPECT_TRUE(LUMSettings::GetLockPlayers());
    EXPECT_EQ(LUMSettings::GetProjectID(), 0);
    EXPECT_EQ(LUMSettings::GetSignature(), std::nullopt);
    EXPECT_FALSE(LUMSettings::IsAdvertisementsEnabled());
    EXPECT_EQ(LUMSettings::GetProjectStage(), Stage::TESTING);
    EXPECT_TRUE(settings.AdPlacement.empty());
    EXPECT_EQ(settings.BackendURL, "http://127.0.0.1:8470");
    // A missing packaged record is a normal start and logs nothing, unlike one that exists but
    // cannot be read.
    EXPECT_TRUE(Captured().Lines().empty());
}

// Both calls must return the same object, so a change made through a setter is seen by later
// getters. Relaunch drops the cached record and the default of 3 returns, which shows that the
// setter does not store anything lasting.
TEST_F(LUMSettingsTest, RecordIsCachedForTheProcess) {
    LUMSettings::SetTotalPlayers(5);
    EXPECT_EQ(&LUMSettings::Instance(), &LUMSettings::Instance());
    EXPECT_EQ(LUMSettings::GetTotalPlayers(), 5);
    Relaunch();
    EXPECT_EQ(LUMSettings::GetTotalPlayers(), 3);
}

TEST_F(LUMSettingsTest, BrokenPackagedRecordFallsBackToDefaultsWithOneError) {
    // The ID is quoted, so it has the wrong type. The record must be written before the first
    // access, because the load happens once and its result is kept.
    WriteResource("QuillonGames/Lumen/LUMSettings", R"({"ProjectID": "4127"})");
    EXPECT_EQ(LUMSettings::GetProjectID(), 0);
    // ElementsAre with a single matcher also fails on a second error line, so the fallback may
    // report the problem just once.
    EXPECT_THAT(LinesAt(engine::LogLevel::Error),
                ElementsAre(AllOf(HasSubstr("[LUMEN] Packaged settings could not be read"),
                                  HasSubstr("ProjectID: expected an integer"))));
}

// The game's own packaged record.
class PackagedLUMSettingsTest : public testing_support::TestProcess {};

TEST_F(PackagedLUMSettingsTest, LoadsThePackagedRecord) {
    const LUMSettings& settings = LUMSettings::Instance();
    // Checked right after the load, so a field that could not be read would be noticed here before
    // the values are compared.
    EXPECT_TRUE(Captured().Lines().empty());
    EXPECT_EQ(settings.ProjectID, 4127);
    EXPECT_EQ(settings.Platform, Platforms::Google);
    EXPECT_EQ(settings.ProjectOrientation, Orientation::Landscape);
    std::string error;
    EXPECT_TRUE(LUMSettings::ValidateSignature(settings.UserSignature, error)) << error;
    EXPECT_TRUE(settings.EnableAdvertisements && settings.EnableTestAds &&
                settings.EnableCrossPromo && settings.EnableLogs);
    EXPECT_EQ(settings.BackendURL, "http://127.0.0.1:8470");
    // Dereferenced without a check: the packaged record selects Google, and that platform must
    // have a link.
    EXPECT_THAT(*LUMSettings::GetRateUsURL(), HasSubstr("id=com.quillon.lassoranch"));
    for (const Platforms platform :
         {Platforms::Google, Platforms::Apple, Platforms::Amazon, Platforms::UDP}) {
        const ProjectInfo info = LUMSettings::GetProjectInfoExplicit(platform);
        EXPECT_EQ(info.ProjectName, "Lasso Ranch");
        // A missing identifier becomes an empty string, so it fails the match instead of reading
        // an empty optional.
        EXPECT_THAT(info.BundleIdentifier.value_or(""), HasSubstr("quillon"));
        // Version "0.1.0" and build code 1 give "0.1.0_1"; the same result is required on all four
        // platforms.
        EXPECT_EQ(LUMSettings::GetProjectVersionAndBundle(platform), "0.1.0_1");
    }
    EXPECT_TRUE(LUMSettings::BuildPrechecks().first);
    const auto interval = LUMSettings::GetPlacementByName(PlacementNames::GameplayInterval);
    // Stops the test when the placement is missing, because the next line dereferences it.
    ASSERT_TRUE(interval);
    EXPECT_TRUE(interval->Use);
}

// The shared platform has its own field because it can differ from the selected one: UDP is passed
// on as Google. A link of nullopt means that the platform offers none.
struct PlatformCase {
    const char* name;
    Platforms platform;
    Platforms sharedPlatform;
    Brands brand;
    std::optional<std::string> rateUs;
    std::optional<std::string> moreGames;
};

// Inherits the fresh record, so values set for one platform do not reach the next case.
class PerPlatform : public LUMSettingsTest, public testing::WithParamInterface<PlatformCase> {};

// Each platform's project info carries a brand of its own, so the selection shows.
TEST_P(PerPlatform, SelectsInfoLinksAndPushesIdentity) {
    const PlatformCase& param = GetParam();
    // Installs a default mediation record, so that the values read from it at the end come from
    // the push below.
    AWSettings::SetInstance(AWSettings{});
    LUMSettings& settings = LUMSettings::Instance();
    settings.ProjectData_Google = ProjectInfo("G", Brands::Tillpoint, ProjectCategory::Arcade, "g");
    settings.ProjectData_Apple = ProjectInfo("A", Brands::Juniper, ProjectCategory::Board, "a");
    settings.ProjectData_Amazon = ProjectInfo("M", Brands::Kestrel, ProjectCategory::Card, "m");
    settings.ProjectData_UDP = ProjectInfo("U", Brands::Foxglove, ProjectCategory::Puzzle, "u");
    settings.RateUs_Google = "rate-google";
    settings.RateUs_Apple = "rate-apple";
    settings.RateUs_Amazon = "rate-amazon";
    settings.MoreGames_Google = "more-google";
    settings.MoreGames_Apple = "more-apple";
    settings.MoreGames_Amazon = "more-amazon";
    settings.ProjectID = 77;
    settings.UserSignature = "signature";
    settings.EnableLogs = false;
    settings.EnableTestAds = true;
    settings.ProjectOrientation = Orientation::Portrait;
    // The getters look at this field when they are called, so setting it is enough to switch info
    // and links.
    settings.Platform = param.platform;

    EXPECT_EQ(LUMSettings::GetBrand(), param.brand);
    EXPECT_EQ(LUMSettings::GetRateUsURL(), param.rateUs);
    EXPECT_EQ(LUMSettings::GetMoreGamesURL(), param.moreGames);

    // Nothing reaches the shared or mediation settings by changing the record alone; this call
    // copies the current values over.
    LUMSettings::OverrideSharedData();
    const auto& common = SharedUtils::Settings();
    EXPECT_EQ(common.Platform, param.sharedPlatform);
    EXPECT_EQ(common.Brand, param.brand);
    // The four infos use different categories as well, so a push taken from the wrong platform
    // would fail here.
    EXPECT_EQ(common.Category, LUMSettings::GetProjectInfo().Category);
    EXPECT_EQ(common.ProjectID, 77);
    EXPECT_EQ(common.Signature, "signature");
    EXPECT_FALSE(common.EnableLogs);
    EXPECT_TRUE(common.TestAds);
    EXPECT_EQ(common.GameOrientation, Orientation::Portrait);
    // Mediation keeps the platform as selected, so UDP stays UDP here although the shared settings
    // hold Google for it.
    EXPECT_EQ(AWSettings::Platform(), param.platform);
    EXPECT_EQ(AWSettings::Brand(), static_cast<int32_t>(param.brand));
    EXPECT_FALSE(AWSettings::Logs());
}

// UDP is the odd case: a fixed text in place of a rating link, no link to more games, and Google
// as the shared platform. The last argument turns the case name into the test name suffix, so
// names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    LUMSettingsTest, PerPlatform,
    testing::Values(PlatformCase{"Google", Platforms::Google, Platforms::Google, Brands::Tillpoint,
                                 "rate-google", "more-google"},
                    PlatformCase{"Apple", Platforms::Apple, Platforms::Apple, Brands::Juniper,
                                 "rate-apple", "more-apple"},
                    PlatformCase{"Amazon", Platforms::Amazon, Platforms::Amazon, Brands::Kestrel,
                                 "rate-amazon", "more-amazon"},
                    PlatformCase{"UDP", Platforms::UDP, Platforms::Google, Brands::Foxglove,
                                 "UPD RateUs", std::nullopt}),
    [](const auto& caseInfo) { return caseInfo.param.name; });

TEST_F(LUMSettingsTest, OutOfRangePlatformHasEmptyInfoBrandThreeAndNoLinks) {
    // A value outside the platforms used here, as a damaged or newer record could hold; the
    // getters must answer it without failing.
    constexpr auto kOutOfRange = static_cast<Platforms>(7);
    LUMSettings& settings = LUMSettings::Instance();
    // Google is filled in so that a silent fallback to its info or brand would be caught.
    settings.ProjectData_Google = ProjectInfo("G", Brands::Tillpoint, {}, "g");
    settings.Platform = kOutOfRange;
    EXPECT_EQ(LUMSettings::GetRateUsURL(), std::nullopt);
    EXPECT_EQ(LUMSettings::GetMoreGamesURL(), std::nullopt);
    EXPECT_EQ(LUMSettings::GetProjectInfoExplicit(kOutOfRange), ProjectInfo{});
    EXPECT_EQ(LUMSettings::GetBrandExplicit(kOutOfRange), static_cast<Brands>(3));
    // A platform without project info answers an empty one.
    EXPECT_EQ(LUMSettings::GetProjectInfoExplicit(Platforms::Apple), ProjectInfo{});
    // A known platform with no info gives Quillon, whereas the unknown platform above gives the
    // fixed value 3.
    EXPECT_EQ(LUMSettings::GetBrandExplicit(Platforms::Apple), Brands::Quillon);
}

TEST_F(LUMSettingsTest, OverrideProjectSettingsSetsTheSwitchesAndPushesThem) {
    AWSettings::SetInstance(AWSettings{});
    // The arguments are test ads, advertisements, cross promotion and logs. Alternating values
    // make a swap of two neighbours visible, and the second call inverts them to show that
    // switches move both ways.
    LUMSettings::OverrideProjectSettings(true, false, true, false);
    const LUMSettings& settings = LUMSettings::Instance();
    EXPECT_TRUE(settings.EnableTestAds);
    EXPECT_FALSE(settings.EnableAdvertisements);
    EXPECT_TRUE(settings.EnableCrossPromo);
    EXPECT_FALSE(settings.EnableLogs);
    EXPECT_TRUE(SharedUtils::Settings().TestAds);
    EXPECT_FALSE(SharedUtils::Settings().EnableLogs);
    EXPECT_FALSE(AWSettings::Logs());
    // The call pushes by itself; no separate OverrideSharedData is needed for the other two
    // records to follow.
    EXPECT_FALSE(AWSettings::IsAdvertisementsEnabled());

    LUMSettings::OverrideProjectSettings(false, true, false, true);
    EXPECT_TRUE(AWSettings::IsAdvertisementsEnabled());
    EXPECT_TRUE(AWSettings::Logs());
}

TEST_F(LUMSettingsTest, PlacementLookupTakesTheFirstOfTheName) {
    // The first LevelComplete entry is switched off and still wins, because the lookup goes by
    // name and order and ignores the Use flag. Callers have to test that flag themselves.
    LUMSettings::OverridePlacements({{false, PlacementNames::LevelComplete, Networks::ADMOB},
                                     {true, PlacementNames::LevelComplete, Networks::AUTO},
                                     {true, PlacementNames::Banner, Networks::LEVELPLAY_PRIMARY}});
    EXPECT_EQ(LUMSettings::GetPlacementByName(PlacementNames::LevelComplete),
              AdPlacements(false, PlacementNames::LevelComplete, Networks::ADMOB));
    EXPECT_EQ(LUMSettings::GetPlacementByName(PlacementNames::Banner)->PlacementNetwork,
              Networks::LEVELPLAY_PRIMARY);
    EXPECT_EQ(LUMSettings::GetPlacementByName(PlacementNames::MainMenu), std::nullopt);
}

TEST_F(LUMSettingsTest, VersionAndBuildCodeJoinWithAnUnderscore) {
    ProjectInfo info("Lasso Ranch", Brands::Quillon, ProjectCategory::Action, "com.quillon.x");
    info.Version = "1.2";
    info.BuildCode = 7;
    // Set for Amazon alone while the selected platform is left as it is, so the result must follow
    // the argument: "1.2" and 7 give "1.2_7".
    LUMSettings::Instance().ProjectData_Amazon = info;
    EXPECT_EQ(LUMSettings::GetProjectVersionAndBundle(Platforms::Amazon), "1.2_7");
}

// The answer is a resource path without the art folder or the extension, built from the brand name
// in lower case. It is nullopt until artwork exists there, and a miss is not remembered: the third
// call finds the file written after two failed lookups.
TEST_F(LUMSettingsTest, BrandLogoIsThePackagedLogoOfTheBrand) {
    LUMSettings::Instance().ProjectData_Google =
        ProjectInfo("G", Brands::Tillpoint, ProjectCategory::Action, "g");
    EXPECT_EQ(LUMSettings::GetBrandLogo(), std::nullopt);
    WriteResource("QuillonGames/BrandLogo/tillpoint", "{}");  // a record is not art
    EXPECT_EQ(LUMSettings::GetBrandLogo(), std::nullopt);
    WriteResource("Art/QuillonGames/BrandLogo/tillpoint", R"(<svg width="8" height="4"/>)", ".svg");
    EXPECT_EQ(LUMSettings::GetBrandLogo(), "QuillonGames/BrandLogo/tillpoint");
}

TEST_F(LUMSettingsTest, ResetAdvertisementsDataClearsIconAndVideo) {
    LUMSettings& settings = LUMSettings::Instance();
    settings.Icon = "icons/lasso";
    settings.SpotlightVideo = "videos/spotlight";
    // Both fields end up absent and not as empty strings, so code that reads them has to handle
    // nullopt.
    LUMSettings::ResetAdvertisementsData();
    EXPECT_EQ(settings.Icon, std::nullopt);
    EXPECT_EQ(settings.SpotlightVideo, std::nullopt);
}

// The message is compared in full; for a valid signature it has to be empty.
struct SignatureCase {
    const char* name;
    std::optional<std::string> signature;
    bool valid;
    const char* message;
};

class Signatures : public LUMSettingsTest, public testing::WithParamInterface<SignatureCase> {};

TEST_P(Signatures, Validate) {
    // Starts with old text so that the success cases prove the message is cleared and not merely
    // left untouched.
    std::string message = "stale";
    EXPECT_EQ(LUMSettings::ValidateSignature(GetParam().signature, message), GetParam().valid);
    EXPECT_EQ(message, GetParam().message);
}

// Lengths 35 to 55 are accepted, both ends included, and the cases sit on each side of both
// limits. An absent and an empty signature share one message, different from that for a wrong
// length.
INSTANTIATE_TEST_SUITE_P(LUMSettingsTest, Signatures,
                         testing::Values(SignatureCase{"Absent", std::nullopt, false,
                                                       "Please provide your user signature !"},
                                         SignatureCase{"Empty", "", false,
                                                       "Please provide your user signature !"},
                                         SignatureCase{"Length34", std::string(34, 'x'), false,
                                                       "Please provide a valid user signature !"},
                                         SignatureCase{"Length35", std::string(35, 'x'), true, ""},
                                         SignatureCase{"Length55", std::string(55, 'x'), true, ""},
                                         SignatureCase{"Length56", std::string(56, 'x'), false,
                                                       "Please provide a valid user signature !"}),
                         [](const auto& caseInfo) { return caseInfo.param.name; });

// The change is applied to a record that would pass in production, so the expected message comes
// from that change alone.
struct PrecheckCase {
    const char* name;
    Stage stage;
    std::function<void(LUMSettings&)> change;
    std::pair<bool, std::string> expected;
};

class Prechecks : public LUMSettingsTest, public testing::WithParamInterface<PrecheckCase> {};

// From a record that passes every check, one change at a time.
TEST_P(Prechecks, FirstFailureWins) {
    LUMSettings& settings = LUMSettings::Instance();
    settings.ProjectID = 4127;
    // Apple is selected because it brings one more check, the Apple ID, and its name appears in
    // the expected messages.
    settings.Platform = Platforms::Apple;
    ProjectInfo info("Lasso Ranch", Brands::Quillon, ProjectCategory::Action, "com.quillon.x");
    info.Version = "0.1.0";
    info.BuildCode = 1;
    settings.ProjectData_Apple = info;
    settings.AppleID = "6741274127";
    settings.AdPlacement = {{true, PlacementNames::Banner, Networks::AUTO}};
    settings.ProjectStage = GetParam().stage;
    // Runs after all valid values are in place, so nothing set above can undo it.
    GetParam().change(settings);
    EXPECT_EQ(LUMSettings::BuildPrechecks(), GetParam().expected);
}

// A pass is reported with an empty message.
const std::pair<bool, std::string> kPass{true, ""};
const std::pair<bool, std::string> kNoId{
    false,
    "There is no Id associated with this project. You must create this project first from LUM "
    "Settings."};
const std::pair<bool, std::string> kNoName{
    false, "Project name is empty. You must enter project name for Apple in LUM Settings."};
const std::pair<bool, std::string> kNoVersion{
    false, "Project version is empty. You must enter project version for Apple in LUM Settings."};
const std::pair<bool, std::string> kNoBuildCode{
    false, "Project build code is 0. You must enter a valid build code for Apple in LUM Settings."};
const std::pair<bool, std::string> kNoAppleId{
    false, "Project apple id is empty. You must enter a valid apple id in LUM Settings."};
const std::pair<bool, std::string> kNoPlacements{
    false,
    "There are no Ad Placements defined. Please create ad placements first in LUM Settings."};

void NoChange(LUMSettings&) {}
void NoId(LUMSettings& s) {
    s.ProjectID = -1;
}
void NoName(LUMSettings& s) {
    // The change functions reach into the Apple info without a check, so they may run only while
    // that info is present. The test body stores it first.
    s.ProjectData_Apple->ProjectName = "";
}
void NoVersion(LUMSettings& s) {
    // Removes the version altogether, and the check must treat that like an empty one.
    s.ProjectData_Apple->Version.reset();
}
void NoBuildCode(LUMSettings& s) {
    s.ProjectData_Apple->BuildCode = 0;
}
void NoAppleId(LUMSettings& s) {
    s.AppleID = "";
}
void NoPlacements(LUMSettings& s) {
    s.AdPlacement.clear();
}
// Joins several changes into one function that fits the change field. The fold over the comma runs
// them from left to right, so All<NoName, NoVersion> first empties the name and then drops the
// version.
template <auto... Changes>
void All(LUMSettings& s) {
    (Changes(s), ...);
}

// Most production cases break one check together with later ones, which fixes the order: ID, name,
// version, build code, Apple ID, placements. Info that is missing altogether counts as a missing
// name. The testing stage skips the ID, the Apple ID and the placements but still looks at the
// build code, and a stage outside the two passes even without ID and name.
INSTANTIATE_TEST_SUITE_P(
    LUMSettingsTest, Prechecks,
    testing::Values(
        PrecheckCase{"ProductionPasses", Stage::PRODUCTION, NoChange, kPass},
        PrecheckCase{"ProductionIdFirst", Stage::PRODUCTION, All<NoId, NoName, NoPlacements>,
                     kNoId},
        PrecheckCase{"ProductionNameBeforeVersion", Stage::PRODUCTION, All<NoName, NoVersion>,
                     kNoName},
        PrecheckCase{"ProductionMissingProjectInfo", Stage::PRODUCTION,
                     [](LUMSettings& s) { s.ProjectData_Apple.reset(); }, kNoName},
        PrecheckCase{"ProductionVersionBeforeBuildCode", Stage::PRODUCTION,
                     All<NoVersion, NoBuildCode, NoAppleId>, kNoVersion},
        PrecheckCase{"ProductionBuildCodeBeforeAppleId", Stage::PRODUCTION,
                     All<NoBuildCode, NoAppleId>, kNoBuildCode},
        PrecheckCase{"ProductionAppleIdBeforePlacements", Stage::PRODUCTION,
                     All<NoAppleId, NoPlacements>, kNoAppleId},
        PrecheckCase{"ProductionPlacements", Stage::PRODUCTION, NoPlacements, kNoPlacements},
        PrecheckCase{"TestingSkipsIdAppleIdAndPlacements", Stage::TESTING,
                     All<NoId, NoAppleId, NoPlacements>, kPass},
        PrecheckCase{"TestingChecksBuildCode", Stage::TESTING, NoBuildCode, kNoBuildCode},
        PrecheckCase{"OtherStagePasses", static_cast<Stage>(5), All<NoId, NoName>, kPass}),
    [](const auto& caseInfo) { return caseInfo.param.name; });

TEST_F(LUMSettingsTest, CopyGoogleSettingsGivesTheCurrentPlatformGooglesIdentity) {
    LUMSettings& settings = LUMSettings::Instance();
    ProjectInfo google("Lasso Ranch", Brands::Kestrel, ProjectCategory::Racing, "com.quillon.g");
    google.Version = "2.0";
    google.BuildCode = 9;
    settings.ProjectData_Google = google;

    settings.Platform = Platforms::Google;
    // With Google selected, source and target are the same, so its info stays whole and no other
    // platform is filled.
    LUMSettings::CopyGoogleSettingstoOthers();
    EXPECT_EQ(settings.ProjectData_Google, google);
    EXPECT_EQ(settings.ProjectData_Apple, std::nullopt);

    settings.Platform = Platforms::UDP;
    LUMSettings::CopyGoogleSettingstoOthers();
    // The target gets name, brand, category and bundle identifier, but not version "2.0" or build
    // code 9, because the expected value is built without them. A copied platform therefore still
    // needs its own version.
    EXPECT_EQ(settings.ProjectData_UDP, ProjectInfo("Lasso Ranch", Brands::Kestrel,
                                                    ProjectCategory::Racing, "com.quillon.g"));
    // Despite the plural in the method's name, only the selected platform is written; Apple
    // remains absent.
    EXPECT_EQ(settings.ProjectData_Apple, std::nullopt);
}

TEST_F(LUMSettingsTest, ResetAllSettingsBlanksEveryPlatform) {
    LUMSettings& settings = LUMSettings::Instance();
    // Only Apple has info before the reset, so the other three show that the reset also creates
    // entries where there were none.
    settings.ProjectData_Apple = ProjectInfo("A", Brands::Juniper, ProjectCategory::Board, "a");
    settings.AppleID = "6741274127";
    LUMSettings::ResetAllSettings();
    // Blank means an info that is present with empty texts, not an absent one, whereas the Apple
    // ID goes back to nullopt.
    const ProjectInfo blank("", Brands::Quillon, ProjectCategory::Action, "");
    EXPECT_EQ(settings.ProjectData_Google, blank);
    EXPECT_EQ(settings.ProjectData_Apple, blank);
    EXPECT_EQ(settings.ProjectData_Amazon, blank);
    EXPECT_EQ(settings.ProjectData_UDP, blank);
    EXPECT_EQ(settings.AppleID, std::nullopt);
}

}  // namespace
