/*
 * Checks how the ad settings in a project document are laid over the settings record a game
 * already holds. A table of JSON documents goes through the parser and then the helper, and each
 * row compares ids, layout, remote config and log lines. Ids go to the field of the platform they
 * name, while layout and remote config are taken just for the platform the game runs on, and a
 * broken layout leaves the earlier one whole. Further tests cover the project flags and the
 * analytics keys, which reach both the record and the analytics SDK's list. The record and the SDK
 * settings are static state shared by helper and tests.
 */
#include "mediation/AWSettingsHelper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "mediation/AWSettings.h"
#include "mediation/AW_RemoteConfig.h"
#include "platform/engine/GameObject.h"
#include "platform/io/AtomicFile.h"
#include "platform/sdk/GameAnalyticsSettings.h"
#include "shared/ProjectReader.h"
#include "shared/ResourceFixture.h"

namespace {

using namespace quillon::adweave;
using engine::LogLevel;
using engine::sdk::GameAnalyticsPlatform;
using engine::sdk::GameAnalyticsSettings;
using quillon::shared::AdIds;
using quillon::shared::Networks;
using quillon::shared::Platforms;
using quillon::shared::ProjectConfig;
using quillon::shared::RemoteData;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// The table test searches the captured log lines for this value, so a case fails if the analytics
// secret key is ever logged.
constexpr const char* kSecret = "S3CR3T-KEY";

// Dereferences the instance unchecked, so a record must be installed first, as SetUp does.
const AWSettings& Current() {
    return *AWSettings::Instance();
}

// The layout and remote config the fixture packages.
void ExpectPackagedLayout() {
    // These values repeat the ones SetUp installs, so the two must change together. An equal
    // RemoteData{} means that no remote config was applied.
    EXPECT_THAT(Current().networkPriority, ElementsAre(Networks::LEVELPLAY_SECONDARY));
    EXPECT_EQ(Current().bannerSize, BannerSizes::LARGE);
    EXPECT_EQ(Current().bannerPosition, BannerPositions::BOTTOM);
    EXPECT_EQ(Current().mrecPosition, MRECPositions::TOPRIGHT);
    EXPECT_EQ(AW_RemoteConfig::CurrentData(), RemoteData{});
}

// Tests whether the optionals hold a value at all. Ids that are present but made of empty strings
// would fail here.
void ExpectNoIds() {
    const AWSettings& s = Current();
    EXPECT_FALSE(s.levelPlayIDs_Google || s.levelPlayIDs_Apple || s.levelPlayIDs_Amazon);
    EXPECT_FALSE(s.admobIDs_Google || s.admobIDs_Apple || s.admobIDs_Amazon);
    EXPECT_FALSE(s.gameAnalyticsIDs_Google || s.gameAnalyticsIDs_Apple ||
                 s.gameAnalyticsIDs_Amazon);
}

// A Google game with remote config on; its packaged settings are recognisable.
class AWSettingsHelperTest : public testing_support::ResourceFixture {
protected:
    void SetUp() override {
        ResourceFixture::SetUp();
        AWSettings settings;
        // The running platform decides which entry may change the layout, so the table's Google
        // entries do and its Apple and Amazon entries do not.
        settings.platform = Platforms::Google;
        settings.remoteConfig = true;
        settings.networkPriority = {Networks::LEVELPLAY_SECONDARY};
        settings.bannerSize = BannerSizes::LARGE;
        settings.bannerPosition = BannerPositions::BOTTOM;
        settings.mrecPosition = MRECPositions::TOPRIGHT;
        AWSettings::SetInstance(std::move(settings));
        engine::GameObject::Create("AdWeave").AddComponent<AW_RemoteConfig>();
    }

    static AWSettings& Settings() { return *AWSettings::Instance(); }

    // Applies the document's "AdConfigs" array, given as JSON text.
    static void Apply(std::string_view adConfigs) {
        const auto project = quillon::shared::ParseProject(
            std::string(R"({"ProjectConfig": {}, "AdConfigs": )") + std::string(adConfigs) + "}");
        // A failed assertion here returns from Apply alone. The calling test carries on with its
        // settings unchanged and will report further failures.
        ASSERT_TRUE(project) << project.error;
        AWSettingsHelper::SetMediationData(project.value->AdConfigs);
    }
};

// One log line a row expects, with its level.
struct ExpectedLine {
    LogLevel level;
    std::string text;  // the whole line, or its start when partial
    bool partial = false;
};

// One row of the table: setup runs before the document is applied and check after it. The lines
// are the complete log in order, so an empty list claims silence.
struct ApplyCase {
    const char* name;
    std::string adConfigs;
    std::function<void()> check;
    std::vector<ExpectedLine> lines;
    // Does nothing by default, so a row can leave it out.
    std::function<void(AWSettings&)> setup = [](AWSettings&) {};
};

class PlatformBlocks : public AWSettingsHelperTest,
                       public testing::WithParamInterface<ApplyCase> {};

TEST_P(PlatformBlocks, Apply) {
    // Must come before Apply, which reads the switches that setup changes.
    GetParam().setup(Settings());
    Apply(GetParam().adConfigs);
    GetParam().check();
    const auto& lines = Captured().Lines();
    // Stops on a count mismatch, because the loop indexes the expected lines by the position of
    // the captured ones.
    ASSERT_EQ(lines.size(), GetParam().lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ExpectedLine& expected = GetParam().lines[i];
        EXPECT_EQ(lines[i].level, expected.level) << lines[i].text;
        if (expected.partial) {
            EXPECT_TRUE(lines[i].text.starts_with(expected.text)) << lines[i].text;
        } else {
            EXPECT_EQ(lines[i].text, expected.text);
        }
        EXPECT_THAT(lines[i].text, Not(HasSubstr(kSecret)));
    }
}

// Builds one entry of the array. The platform is put in quotes here, while the other two arguments
// go in as they are and must be valid JSON.
std::string Block(std::string_view platform, std::string_view configData, std::string_view adIds) {
    return std::string(R"({"Platform": ")") + std::string(platform) + R"(", "ConfigData": )" +
           std::string(configData) + R"(, "AdIds": )" + std::string(adIds) + "}";
}

// The blanks round some values must be trimmed. In the raw string \t and \n are still escapes,
// which the JSON parser turns into a real tab and newline. Ids left out are expected to come back
// as empty strings.
const std::string kIds = R"({"ISKey": "  85460dcd ", "ISBannerIdPrimary": "b1",
    "ISRewardedIdSecondary": "\tr2\n", "AdmobAppId": " app ", "AdmobMrecid": "m",
    "GAGameKey": " gk ", "GASecretKey": " S3CR3T-KEY "})";
// NetworkPriority and RemoteConfig are JSON text inside JSON strings, so they are parsed a second
// time, after the document itself. The priority list mixes a number and a name to show that both
// forms are accepted.
const std::string kLayout = R"({"NetworkPriority": "[1, \"ADMOB\"]", "BannerSize": 3,
    "BannerPosition": 1, "MRECPosition": 0, "RemoteConfig": "{\"GameplayAdInterval\": 60}"})";

// The line repeats the priority text as it was received, before it is parsed. Broken text
// therefore still shows up in it, and a missing priority leaves the brackets empty.
ExpectedLine Overriding(std::string_view platform, std::string_view priority) {
    return {LogLevel::Info, "[ADWEAVE] Overriding " + std::string(platform) +
                                " config data with: NetworkPriority(" + std::string(priority) +
                                ")"};
}

// Marked partial, so the reason given need only be the start of what the log says.
ExpectedLine NotApplied(std::string_view reason) {
    return {LogLevel::Error,
            "[ADWEAVE] Google config data not applied, the packaged settings stay: " +
                std::string(reason),
            true};
}

// Follows the overriding line in the log, and repeats the inner RemoteConfig text.
const ExpectedLine kRemoteUpdated{
    LogLevel::Info, R"([ADWEAVE] Remote config data updated with: {"GameplayAdInterval": 60})"};

void ExpectTrimmedGoogleIds() {
    const AWSettings& s = Current();
    // Guards the dereferences below: without the assertion an absent value would be undefined
    // behaviour.
    ASSERT_TRUE(s.levelPlayIDs_Google && s.admobIDs_Google && s.gameAnalyticsIDs_Google);
    EXPECT_EQ(s.levelPlayIDs_Google->AppKey, "85460dcd");
    // The position in the braces is the point: the primary banner id fills the first place of this
    // set, and the secondary rewarded id the last place of the other set.
    EXPECT_EQ(s.levelPlayIDs_Google->AdUnits_Primary, (LevelPlayAdUnits{"b1", "", "", ""}));
    EXPECT_EQ(s.levelPlayIDs_Google->AdUnits_Secondary, (LevelPlayAdUnits{"", "", "", "r2"}));
    EXPECT_EQ(s.admobIDs_Google->AppId, "app");
    EXPECT_EQ(s.admobIDs_Google->AdUnits, (AdMobAdUnits{"", "", "", "m", "", "", ""}));
    // The secret key has blanks round it in the input, so this equality also proves that it was
    // trimmed.
    EXPECT_EQ(s.gameAnalyticsIDs_Google, GameAnalyticsIDs("gk", kSecret));
    EXPECT_FALSE(s.levelPlayIDs_Apple || s.admobIDs_Amazon || s.gameAnalyticsIDs_Apple);
}

// Looks at the banner as well, to show that the two positions do not get mixed up.
void ExpectMrec(MRECPositions expected) {
    EXPECT_EQ(Current().mrecPosition, expected);
    EXPECT_EQ(Current().bannerPosition, BannerPositions::BOTTOM);
}

INSTANTIATE_TEST_SUITE_P(
    AWSettingsHelperTest, PlatformBlocks,
    testing::Values(
        ApplyCase{"RunningPlatformTakesIdsLayoutAndRemoteConfig",
                  "[" + Block("Google", kLayout, kIds) + "]",
                  [] {
                      ExpectTrimmedGoogleIds();
                      // The 1 became LEVELPLAY_PRIMARY and the name became ADMOB, in the order of
                      // the list.
                      EXPECT_THAT(Current().networkPriority,
                                  ElementsAre(Networks::LEVELPLAY_PRIMARY, Networks::ADMOB));
                      EXPECT_EQ(Current().bannerSize, BannerSizes::BANNER);
                      EXPECT_EQ(Current().bannerPosition, BannerPositions::TOP);
                      // The two positions are numbered differently: 0 is TOP here, while the
                      // banner's TOP is 1.
                      EXPECT_EQ(Current().mrecPosition, MRECPositions::TOP);
                      // The text sets just the interval, 60. The 3 is the value of a field it does
                      // not mention.
                      EXPECT_EQ(AW_RemoteConfig::CurrentData(), (RemoteData{3, 60}));
                  },
                  {Overriding("Google", R"([1, "ADMOB"])"), kRemoteUpdated}},
        ApplyCase{"OtherSpellingsOfAPlatformAreSkipped",
                  "[" + Block("google", kLayout, kIds) + "," + Block("UDP", kLayout, kIds) + "," +
                      Block("GOOGLE", kLayout, kIds) + R"(, {"ConfigData": {}, "AdIds": {}}])",
                  [] {
                      // The platform name must match exactly, case included. The entries here, one
                      // of them with no platform at all, are passed over without a log line.
                      ExpectNoIds();
                      ExpectPackagedLayout();
                  },
                  {}},
        ApplyCase{"MrecFourIsBottomLeft",
                  "[" +
                      Block("Google",
                            R"({"NetworkPriority": "[0]", "MRECPosition": 4, "BannerPosition": 2})",
                            "{}") +
                      "]",
                  [] { ExpectMrec(MRECPositions::BOTTOMLEFT); },
                  {Overriding("Google", "[0]")}},
        ApplyCase{"MrecSixIsCenter",
                  "[" +
                      Block("Google",
                            R"({"NetworkPriority": "[0]", "MRECPosition": 6, "BannerPosition": 2})",
                            "{}") +
                      "]",
                  [] { ExpectMrec(MRECPositions::CENTER); },
                  {Overriding("Google", "[0]")}},
        ApplyCase{"AbsentIdsAreEmpty",
                  "[" + Block("Google", R"({"NetworkPriority": "[]"})", "{}") + "]",
                  [] {
                      // An empty AdIds object still stores ids: the fields hold a value with empty
                      // strings, which is not the same as holding none.
                      EXPECT_EQ(Current().levelPlayIDs_Google, LevelPlayIDs{});
                      EXPECT_EQ(Current().admobIDs_Google, AdMobIDs{});
                      EXPECT_EQ(Current().gameAnalyticsIDs_Google, GameAnalyticsIDs{});
                      // An empty list is valid, and it replaces the packaged priority instead of
                      // being treated as missing.
                      EXPECT_TRUE(Current().networkPriority.empty());
                  },
                  {Overriding("Google", "[]")}},
        ApplyCase{
            "LaterGoogleEntryWins",
            "[" + Block("Google", kLayout, kIds) + "," +
                Block("Google", R"({"NetworkPriority": "[2]", "MRECPosition": 5})",
                      R"({"ISKey": "second"})") +
                "]",
            [] {
                EXPECT_EQ(Current().levelPlayIDs_Google->AppKey, "second");
                // The first entry had set this to "app". The second does not mention it and blanks
                // it, so entries replace one another's ids whole and are not merged.
                EXPECT_EQ(Current().admobIDs_Google->AppId, "");
                EXPECT_THAT(Current().networkPriority, ElementsAre(Networks::LEVELPLAY_SECONDARY));
                EXPECT_EQ(Current().mrecPosition, MRECPositions::BOTTOMRIGHT);
                // The first entry's remote config was applied; the second carries none.
                EXPECT_EQ(AW_RemoteConfig::CurrentData(), (RemoteData{3, 60}));
            },
            {Overriding("Google", R"([1, "ADMOB"])"), kRemoteUpdated, Overriding("Google", "[2]")}},
        ApplyCase{"AppleEntryInAGoogleGameStoresIdsOnly",
                  "[" + Block("Apple", kLayout, R"({"ISKey": "apple", "AdmobAppId": "ios"})") + "]",
                  [] {
                      // Apple's ids are kept in their own field, but its layout is not taken
                      // because the game runs on Google. The overriding line is logged all the
                      // same.
                      EXPECT_EQ(Current().levelPlayIDs_Apple->AppKey, "apple");
                      EXPECT_EQ(Current().admobIDs_Apple->AppId, "ios");
                      EXPECT_FALSE(Current().levelPlayIDs_Google.has_value());
                      ExpectPackagedLayout();
                  },
                  {Overriding("Apple", R"([1, "ADMOB"])")}},
        ApplyCase{"OtherPlatformNeedsNoPriority",
                  "[" + Block("Amazon", "{}", R"({"ISKey": "amazon"})") + "]",
                  [] {
                      // The missing priority is no error here, since the layout of a platform that
                      // is not running is not applied. The same gap in a Google entry is reported.
                      EXPECT_EQ(Current().levelPlayIDs_Amazon->AppKey, "amazon");
                      ExpectPackagedLayout();
                  },
                  {Overriding("Amazon", "")}},
        ApplyCase{"MissingAdIds",
                  R"([{"Platform": "Google", "ConfigData": {}}])",
                  [] { ExpectNoIds(); },
                  {{LogLevel::Warning,
                    "[ADWEAVE] Config or AdIds is null \u2014 skipping platform config"}}},
        ApplyCase{"MissingConfigData",
                  R"([{"Platform": "Google", "AdIds": {"ISKey": "k"}}])",
                  [] { ExpectNoIds(); },
                  {{LogLevel::Info, "[ADWEAVE] Config Data does not exist for platform (Google)"}}},
        ApplyCase{"BrokenNetworkPriorityKeepsThePackagedBlock",
                  "[" +
                      Block("Google", R"({"NetworkPriority": "[0,", "MRECPosition": 6,
                      "RemoteConfig": "{\"GameplayAdInterval\": 60}"})",
                            kIds) +
                      "]",
                  [] {
                      // The ids are applied even though the layout fails. The layout itself is all
                      // or nothing: the valid MRECPosition and RemoteConfig beside the broken
                      // priority are dropped with it.
                      ExpectTrimmedGoogleIds();
                      ExpectPackagedLayout();
                  },
                  {Overriding("Google", "[0,"), NotApplied("NetworkPriority: not valid JSON")}},
        ApplyCase{"MissingNetworkPriorityKeepsThePackagedBlock",
                  "[" + Block("Google", R"({"MRECPosition": 6})", "{}") + "]",
                  [] { ExpectPackagedLayout(); },
                  {Overriding("Google", ""), NotApplied("NetworkPriority is missing")}},
        ApplyCase{
            "UnknownNetworkKeepsThePackagedBlock",
            "[" + Block("Google", R"({"NetworkPriority": "[0, 3]"})", "{}") + "]",
            [] { ExpectPackagedLayout(); },
            {Overriding("Google", "[0, 3]"), NotApplied("NetworkPriority[1]: 3 is not a network")}},
        ApplyCase{
            "BrokenRemoteConfigKeepsThePackagedBlock",
            "[" + Block("Google", R"({"NetworkPriority": "[0]", "RemoteConfig": "{"})", "{}") + "]",
            [] { ExpectPackagedLayout(); },
            {Overriding("Google", "[0]"), NotApplied("RemoteConfig: not valid JSON")}},
        ApplyCase{"RemoteConfigIgnoredWhileSwitchedOff",
                  "[" + Block("Google", kLayout, "{}") + "]",
                  [] {
                      // With the switch off, the rest of the layout is still applied. The remote
                      // config is left alone with neither an update line nor an error.
                      EXPECT_EQ(Current().mrecPosition, MRECPositions::TOP);
                      EXPECT_EQ(AW_RemoteConfig::CurrentData(), RemoteData{});
                  },
                  {Overriding("Google", R"([1, "ADMOB"])")},
                  [](AWSettings& s) { s.remoteConfig = false; }},
        ApplyCase{"EmptyList", "[]", [] { ExpectPackagedLayout(); }, {}}),
    [](const auto& caseInfo) { return caseInfo.param.name; });

TEST_F(AWSettingsHelperTest, AbsentListChangesNothing) {
    // An absent list behaves like an empty one and is not reported.
    AWSettingsHelper::SetMediationData(std::nullopt);
    ExpectNoIds();
    ExpectPackagedLayout();
    EXPECT_TRUE(Captured().Lines().empty());
}

TEST_F(AWSettingsHelperTest, ProjectConfigSetsTestModeAndLogs) {
    // Both test mode and logs are switched on by the flags set here.
    AWSettingsHelper::OverrideProjectData(ProjectConfig{true, false, false, true, false, 0});
    EXPECT_TRUE(AWSettings::TestMode());
    EXPECT_TRUE(AWSettings::Logs());
    AWSettingsHelper::OverrideProjectData(std::nullopt);
    // An absent config leaves the flags as they were, whereas the default config below switches
    // both off.
    EXPECT_TRUE(AWSettings::TestMode());
    AWSettingsHelper::OverrideProjectData(ProjectConfig{});
    EXPECT_FALSE(AWSettings::TestMode());
    EXPECT_FALSE(AWSettings::Logs());
}

// Fills the two analytics fields and leaves the other ids at their defaults.
AdIds AnalyticsKeys(std::string gameKey, std::string secretKey) {
    AdIds ids;
    ids.GAGameKey = std::move(gameKey);
    ids.GASecretKey = std::move(secretKey);
    return ids;
}

TEST_F(AWSettingsHelperTest, AnalyticsKeysGoToTheSdkEntryAtThePlatformsPosition) {
    // The SDK's list has no entries yet, so the helper must first fill it with three, for Android,
    // iOS and Android. Apple's keys then go to index 1 and Amazon's to index 2, while index 0
    // keeps empty keys.
    AWSettingsHelper::SetGameAnalyticsIds(Platforms::Apple, AnalyticsKeys("apple-gk", kSecret));
    AWSettingsHelper::SetGameAnalyticsIds(Platforms::Amazon, AnalyticsKeys(" amazon-gk ", "a"));

    const auto& data = GameAnalyticsSettings::Current().Data();
    EXPECT_TRUE(data.UseBuildNumberFromBuildSettings);
    using Keys = engine::sdk::GameAnalyticsPlatformKeys;
    EXPECT_THAT(data.Platforms,
                ElementsAre(Keys{GameAnalyticsPlatform::Android, "", ""},
                            Keys{GameAnalyticsPlatform::iOS, "apple-gk", kSecret},
                            Keys{GameAnalyticsPlatform::Android, "amazon-gk", "a"}));
    EXPECT_EQ(Settings().gameAnalyticsIDs_Apple, GameAnalyticsIDs("apple-gk", kSecret));
    // The keys change the settings in memory; no file is written to the data folder.
    EXPECT_FALSE(std::filesystem::exists(DataFolder() / "gameanalytics-settings.json"));
    EXPECT_TRUE(Captured().Lines().empty());
}

TEST_F(AWSettingsHelperTest, AnalyticsListOfThreeIsKept) {
    auto& sdk = GameAnalyticsSettings::Current();
    // Three entries in an order the helper would not create itself, so a rebuilt list would show.
    for (const auto platform :
         {GameAnalyticsPlatform::iOS, GameAnalyticsPlatform::Android, GameAnalyticsPlatform::iOS}) {
        sdk.AddPlatform(platform);
    }
    sdk.SetKeys(0, "old0", "old0");
    sdk.SetKeys(2, "old2", "old2");
    AWSettingsHelper::SetGameAnalyticsIds(Platforms::Google, AnalyticsKeys("new", "new"));
    using Keys = engine::sdk::GameAnalyticsPlatformKeys;
    // Google writes to index 0 even though that entry is marked iOS: the position counts, not the
    // entry's platform. The keys at index 2 survive.
    EXPECT_THAT(sdk.Data().Platforms,
                ElementsAre(Keys{GameAnalyticsPlatform::iOS, "new", "new"},
                            Keys{GameAnalyticsPlatform::Android, "", ""},
                            Keys{GameAnalyticsPlatform::iOS, "old2", "old2"}));
}

TEST_F(AWSettingsHelperTest, AnalyticsKeysOfAPlatformWithoutFieldsAreDropped) {
    AWSettingsHelper::SetGameAnalyticsIds(Platforms::UDP, AnalyticsKeys("udp", "udp"));
    const auto& data = GameAnalyticsSettings::Current().Data();
    // The list is still filled up to three entries, although no entry receives the keys.
    ASSERT_EQ(data.Platforms.size(), 3u);
    for (const auto& entry : data.Platforms) {
        EXPECT_EQ(entry.GameKey, "");
    }
    ExpectNoIds();
}

}  // namespace
