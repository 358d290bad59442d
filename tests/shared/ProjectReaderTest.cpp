/*
 * Exercises the parsers that turn configuration text into typed values: the project document, the
 * network priority list, the remote settings and placement names. The first three return a Parsed
 * result that holds either a value or an error text, while a placement name that cannot be read
 * becomes MainMenu. NetworkPriority and RemoteConfig are JSON carried as strings inside the
 * document, so ParseProject leaves them as text and they have parsers of their own. Most rules are
 * rows of a table, run by one parameterized test per parser and outcome.
 */
#include "shared/ProjectReader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using namespace quillon::shared;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// A document that uses every record of the format.
constexpr std::string_view kDocument = R"({
  "ProjectConfig": {"IsTestAdsEnabled": true, "IsShowAdsEnabled": true,
                    "IsShowCrossPromoEnabled": false, "IsLogsEnabled": true,
                    "IsUniversalCampaignPoolActive": true, "CampaignTypeToRunInProject": 2},
  "AdPlacements": [{"IsEnabled": true, "PlacementName": "LevelComplete", "PlacementNetwork": 10}],
  "AdConfigs": [{"Platform": "Google",
                 "ConfigData": {"AdTimer": 1.5, "NetworkPriority": "[1,0]", "BannerSize": 3,
                                "BannerPosition": 2, "MRECPosition": 6,
                                "RemoteConfig": "{\"GameplayAdInterval\":60}"},
                 "AdIds": {"ISKey": "85460dcd", "GASecretKey": "s3cr3t"}}],
  "CampaignsData": [{"ProjectId": 7, "ProjectName": "Goat Rush",
                     "DownloadURL": "https://example.com/goat", "VideoURL": "https://example.com/v.mp4"}]
})";

// The same JSON with the first letter of every key in lower case.
nlohmann::ordered_json LowerFirstLetters(const nlohmann::ordered_json& json) {
    // Arrays have no keys of their own but may hold objects, so each item is walked and its
    // position is kept.
    if (json.is_array()) {
        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        for (const auto& item : json) {
            array.push_back(LowerFirstLetters(item));
        }
        return array;
    }
    // Scalars end the recursion unchanged. That includes RemoteConfig, whose inner JSON is a
    // string here, so its GameplayAdInterval key keeps its capital.
    if (!json.is_object()) {
        return json;
    }
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : json.items()) {
        std::string lowered = key;
        // Only the first letter changes: "ISKey" becomes "iSKey", not "iskey". The cast to
        // unsigned char is needed because std::tolower is undefined for negative values other than
        // EOF, which a plain char can hold.
        lowered[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(lowered[0])));
        object[lowered] = LowerFirstLetters(value);
    }
    return object;
}

TEST(ProjectReaderTest, ReadsEveryRecordOfTheDocument) {
    const Parsed<Project> parsed = ParseProject(kDocument);
    // Stops the test on failure, because the value is dereferenced on the next line.
    ASSERT_TRUE(parsed) << parsed.error;
    const Project& project = *parsed.value;
    EXPECT_EQ(project.ProjectConfig, (ProjectConfig{true, true, false, true, true, 2}));
    ASSERT_TRUE(project.AdPlacements);
    EXPECT_THAT(*project.AdPlacements, ElementsAre(AdPlacement{true, "LevelComplete", 10}));
    // The presence test comes first so that size() is not called on an absent list, and the size
    // test makes front() valid.
    ASSERT_TRUE(project.AdConfigs && project.AdConfigs->size() == 1);
    const AdConfig& google = project.AdConfigs->front();
    EXPECT_EQ(google.Platform, "Google");
    // The escaped quotes of RemoteConfig are undone by the outer parse, but the inner object stays
    // text. AdTimer is compared with 1.5f exactly, which works because 1.5 has an exact binary
    // form.
    EXPECT_EQ(google.ConfigData,
              (ConfigData{1.5f, "[1,0]", 3, 2, 6, R"({"GameplayAdInterval":60})"}));
    ASSERT_TRUE(google.AdIds);
    EXPECT_EQ(google.AdIds->ISKey, "85460dcd");
    EXPECT_EQ(google.AdIds->GASecretKey, "s3cr3t");
    // The document has no such key, and an unset id reads as nullopt, not as empty text.
    EXPECT_EQ(google.AdIds->AdmobAppId, std::nullopt);
    ASSERT_TRUE(project.CampaignsData);
    EXPECT_THAT(*project.CampaignsData,
                ElementsAre(CampaignData{7, "Goat Rush", "https://example.com/goat",
                                         "https://example.com/v.mp4"}));
}

TEST(ProjectReaderTest, LowerCaseKeysFillTheSameFields) {
    const Parsed<Project> canonical = ParseProject(kDocument);
    // The changed tree is dumped back to text so that it goes through the same entry point as the
    // canonical document.
    const Parsed<Project> lowered =
        ParseProject(LowerFirstLetters(nlohmann::ordered_json::parse(kDocument)).dump());
    ASSERT_TRUE(canonical && lowered) << lowered.error;
    EXPECT_EQ(*lowered.value, *canonical.value);
}

// One accepted document and the checks on its result. The check runs only after parsing has
// succeeded, so it may use the project without testing for an error.
struct DocumentCase {
    // Becomes part of the test's name, so it must be unique within the table and hold only
    // letters, digits and underscores.
    const char* name;
    std::string_view text;
    std::function<void(const Project&)> check;
};

class DocumentRules : public testing::TestWithParam<DocumentCase> {};

TEST_P(DocumentRules, Apply) {
    const Parsed<Project> parsed = ParseProject(GetParam().text);
    // Returns before the check is called, since there would be no value to pass to it.
    ASSERT_TRUE(parsed) << parsed.error;
    GetParam().check(*parsed.value);
}

INSTANTIATE_TEST_SUITE_P(
    ProjectReaderTest, DocumentRules,
    testing::Values(
        DocumentCase{
            "UnknownKeysAreIgnored",
            R"({"ProjectConfig": {"IsLogsEnabled": true, "Colour": "red"},
                         "Extra": [1, 2], "AdPlacements": [{"Unknown": {}, "IsEnabled": true}]})",
            [](const Project& p) {
                // Dereferencing ProjectConfig needs no test here, because a document without it is
                // refused as a whole.
                EXPECT_TRUE(p.ProjectConfig->IsLogsEnabled);
                // Absent members differ by type: a text becomes nullopt, while an integer falls
                // back to 0.
                EXPECT_THAT(*p.AdPlacements, ElementsAre(AdPlacement{true, std::nullopt, 0}));
            }},
        DocumentCase{"AbsentListsAndTextsStayAbsent", R"({"ProjectConfig": {}})",
                     [](const Project& p) {
                         // An empty object is enough to satisfy the required ProjectConfig, and
                         // its fields keep their defaults.
                         EXPECT_EQ(p.ProjectConfig, ProjectConfig{});
                         EXPECT_FALSE(p.AdPlacements.has_value());
                         EXPECT_FALSE(p.AdConfigs.has_value());
                         EXPECT_FALSE(p.CampaignsData.has_value());
                     }},
        DocumentCase{"EmptyListsAndTextsArePresent",
                     R"({"ProjectConfig": {}, "AdPlacements": [], "CampaignsData": [],
                         "AdConfigs": [{"Platform": "", "AdIds": {"ISKey": ""}}]})",
                     [](const Project& p) {
                         // Comparing the optional with an empty vector checks two things at once,
                         // since nullopt does not equal any vector. An empty list is therefore
                         // kept apart from an absent one.
                         EXPECT_EQ(p.AdPlacements, std::vector<AdPlacement>{});
                         EXPECT_EQ(p.CampaignsData, std::vector<CampaignData>{});
                         const AdConfig& config = p.AdConfigs->front();
                         EXPECT_EQ(config.Platform, "");
                         // The entry has no ConfigData key, so the nested record is absent and not
                         // filled with defaults.
                         EXPECT_FALSE(config.ConfigData.has_value());
                         EXPECT_EQ(config.AdIds->ISKey, "");
                         EXPECT_EQ(config.AdIds->ISBannerIdPrimary, std::nullopt);
                     }},
        DocumentCase{"WholeNumbersWithAFractionReadAsIntegers",
                     R"({"ProjectConfig": {"CampaignTypeToRunInProject": 2.0},
                         "AdPlacements": [{"PlacementNetwork": 10.0}]})",
                     [](const Project& p) {
                         // The value decides, not the notation: 2.0 reads as 2 and 10.0 as 10,
                         // whereas 10.5 is refused in the table of refused documents.
                         EXPECT_EQ(p.ProjectConfig->CampaignTypeToRunInProject, 2);
                         EXPECT_EQ(p.AdPlacements->front().PlacementNetwork, 10);
                     }},
        DocumentCase{"NullReadsAsAbsent",
                     R"({"ProjectConfig": {}, "AdConfigs": [{"Platform": null, "AdIds": null}]})",
                     [](const Project& p) { EXPECT_EQ(p.AdConfigs->front(), AdConfig{}); }}),
    [](const auto& caseInfo) { return caseInfo.param.name; });

// One document that must fail to parse, with the words its error has to contain.
struct RefusedCase {
    const char* name;
    std::string_view text;
    const char* error;  // part of the error text
};

class RefusedDocuments : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedDocuments, NameTheProblem) {
    const Parsed<Project> parsed = ParseProject(GetParam().text);
    EXPECT_FALSE(parsed);
    // Matches a part of the message, so wording around it may change without breaking the rows.
    EXPECT_THAT(parsed.error, HasSubstr(GetParam().error));
}

// Errors about a wrong type give the path from the root, with list positions counted from 0, as in
// Project.AdPlacements[0].PlacementNetwork. Types are not converted: "3" is no integer, 5 is no
// string and "yes" is no bool. Null counts as missing for the required ProjectConfig, though it
// reads as plain absence elsewhere.
INSTANTIATE_TEST_SUITE_P(
    ProjectReaderTest, RefusedDocuments,
    testing::Values(
        RefusedCase{"WithoutProjectConfig", R"({"AdPlacements": []})", "ProjectConfig is missing"},
        RefusedCase{"NullProjectConfig", R"({"ProjectConfig": null})", "ProjectConfig is missing"},
        RefusedCase{"NotJson", R"({"ProjectConfig": )", "Project: not valid JSON"},
        RefusedCase{"NotAnObject", R"([1, 2])", "Project: expected an object"},
        RefusedCase{"TextWhereANumberIsExpected",
                    R"({"ProjectConfig": {}, "AdConfigs": [{"ConfigData": {"BannerSize": "3"}}]})",
                    "Project.AdConfigs[0].ConfigData.BannerSize: expected an integer"},
        RefusedCase{"FractionWhereAnIntegerIsExpected",
                    R"({"ProjectConfig": {}, "AdPlacements": [{"PlacementNetwork": 10.5}]})",
                    "Project.AdPlacements[0].PlacementNetwork: expected an integer"},
        RefusedCase{"NumberWhereTextIsExpected",
                    R"({"ProjectConfig": {}, "AdPlacements": [{"PlacementName": 5}]})",
                    "Project.AdPlacements[0].PlacementName: expected a string"},
        RefusedCase{"TextWhereAFlagIsExpected", R"({"ProjectConfig": {"IsLogsEnabled": "yes"}})",
                    "Project.ProjectConfig.IsLogsEnabled: expected a bool"}),
    [](const auto& caseInfo) { return caseInfo.param.name; });

// The text breaks off inside the secret's string. The JSON library's own message quotes the last
// text it read, which would carry the secret into the error, so the error may give the byte
// position but not that text.
TEST(ProjectReaderTest, BrokenDocumentIsNotQuotedInTheError) {
    const Parsed<Project> parsed =
        ParseProject(R"({"ProjectConfig": {}, "AdConfigs": [{"AdIds": {"GASecretKey": "S3CR3T)");
    EXPECT_FALSE(parsed);
    EXPECT_THAT(parsed.error, HasSubstr("Project: not valid JSON (syntax error at byte"));
    EXPECT_THAT(parsed.error, Not(HasSubstr("S3CR3T")));
}

// One priority text with its expected outcome. The error decides which way the row is judged: when
// it is not empty, the expected list is ignored.
struct PriorityCase {
    const char* name;
    std::string_view text;
    std::vector<Networks> expected;  // when error is empty
    const char* error;
};

class NetworkPriorityTexts : public testing::TestWithParam<PriorityCase> {};

// The parsed value when `error` is empty, else a failure whose text holds `error`.
template <class T>
void ExpectParsed(const Parsed<T>& parsed, const T& expected, std::string_view error) {
    if (error.empty()) {
        // Returns from this helper before the value is dereferenced. Googletest's fatal assertions
        // need a function that returns void, so the helper cannot hand back a result.
        ASSERT_TRUE(parsed) << parsed.error;
        EXPECT_EQ(*parsed.value, expected);
    } else {
        EXPECT_FALSE(parsed);
        // The matcher is built from a std::string because the expected text arrives as a
        // string_view.
        EXPECT_THAT(parsed.error, HasSubstr(std::string(error)));
    }
}

TEST_P(NetworkPriorityTexts, Parse) {
    ExpectParsed(ParseNetworkPriority(GetParam().text), GetParam().expected, GetParam().error);
}

// List order is kept, so [2, 0, 1] gives LEVELPLAY_SECONDARY, ADMOB, LEVELPLAY_PRIMARY. Names and
// numbers may be mixed, and "auto" shows that a name's case does not matter. The numbers have a
// gap: 10 is AUTO but 3 is no network. One bad element fails the whole list, even after good ones,
// and the error gives its index: [0, 3] fails at NetworkPriority[1].
INSTANTIATE_TEST_SUITE_P(
    ProjectReaderTest, NetworkPriorityTexts,
    testing::Values(
        PriorityCase{"Numbers",
                     "[2, 0, 1]",
                     {Networks::LEVELPLAY_SECONDARY, Networks::ADMOB, Networks::LEVELPLAY_PRIMARY},
                     ""},
        PriorityCase{"NamesAndNumbers",
                     R"(["LEVELPLAY_PRIMARY", 0, "auto"])",
                     {Networks::LEVELPLAY_PRIMARY, Networks::ADMOB, Networks::AUTO},
                     ""},
        PriorityCase{"TenIsAuto", "[10]", {Networks::AUTO}, ""},
        PriorityCase{"Empty", "[]", {}, ""},
        PriorityCase{"ThreeIsNoNetwork", "[0, 3]", {}, "NetworkPriority[1]: 3 is not a network"},
        PriorityCase{"UnknownName",
                     R"(["FACEBOOK"])",
                     {},
                     R"(NetworkPriority[0]: "FACEBOOK" is not a network)"},
        PriorityCase{"Fraction", "[1.5]", {}, "NetworkPriority[0]: 1.5 is not a network"},
        PriorityCase{"NotAnArray", "0", {}, "NetworkPriority: expected an array"},
        PriorityCase{"NotJson", "[0,", {}, "NetworkPriority: not valid JSON"},
        PriorityCase{"EmptyText", "", {}, "NetworkPriority: not valid JSON"}),
    [](const auto& caseInfo) { return caseInfo.param.name; });

// One remote settings text. The expected pair holds the premium pack counter first and the
// gameplay ad interval second.
struct RemoteCase {
    const char* name;
    std::string_view text;
    RemoteData expected;  // when error is empty
    const char* error;
};

class RemoteConfigTexts : public testing::TestWithParam<RemoteCase> {};

TEST_P(RemoteConfigTexts, Parse) {
    ExpectParsed(ParseRemoteConfig(GetParam().text), GetParam().expected, GetParam().error);
}

// Each key is optional and falls back on its own: the defaults are 3 and 40, so an interval of 60
// alone gives {3, 60} and a counter of 5 alone gives {5, 40}. Keys match in any case throughout,
// not just in the first letter. A wrong type is an error and does not fall back to the default.
INSTANTIATE_TEST_SUITE_P(
    ProjectReaderTest, RemoteConfigTexts,
    testing::Values(RemoteCase{"EmptyObjectKeepsDefaults", "{}", {3, 40}, ""},
                    RemoteCase{"IntervalOnly", R"({"GameplayAdInterval": 60})", {3, 60}, ""},
                    RemoteCase{"CounterOnly", R"({"premiumPackShowCounter": 5})", {5, 40}, ""},
                    RemoteCase{"KeysInAnyCase",
                               R"({"gameplayadinterval": 25, "PremiumPackShowCounter": 1})",
                               {1, 25},
                               ""},
                    RemoteCase{"WrongType",
                               R"({"GameplayAdInterval": "60"})",
                               {},
                               "RemoteConfig.GameplayAdInterval: expected an integer"},
                    RemoteCase{"NotAnObject", "[60]", {}, "RemoteConfig: expected an object"},
                    RemoteCase{
                        "NotJson", "{GameplayAdInterval: 60}", {}, "RemoteConfig: not valid JSON"}),
    [](const auto& caseInfo) { return caseInfo.param.name; });

// There is no error column, because a text that cannot be read still yields a placement.
struct PlacementNameCase {
    const char* name;
    const char* text;
    PlacementNames expected;
};

class PlacementNameTexts : public testing::TestWithParam<PlacementNameCase> {};

TEST_P(PlacementNameTexts, ParseTheStandardWay) {
    EXPECT_EQ(ParsePlacementName(GetParam().text), GetParam().expected) << GetParam().text;
}

// Names must match exactly, unlike network names. Digits are read as a decimal number, so "013" is
// 13, GameplayInterval, and not octal 11. A number without a name is kept as it is, so callers can
// receive a value such as 99 that is outside the named ones. A sign, a space, a trailing letter or
// a number above 2147483647 gives MainMenu.
INSTANTIATE_TEST_SUITE_P(
    ProjectReaderTest, PlacementNameTexts,
    testing::Values(
        PlacementNameCase{"ExactName", "LevelComplete", PlacementNames::LevelComplete},
        PlacementNameCase{"AnotherExactName", "GameplayInterval", PlacementNames::GameplayInterval},
        PlacementNameCase{"OtherCaseIsNotAName", "levelcomplete", PlacementNames::MainMenu},
        PlacementNameCase{"Number", "5", PlacementNames::LevelComplete},
        PlacementNameCase{"NumberWithLeadingZero", "013", PlacementNames::GameplayInterval},
        PlacementNameCase{"NumberOfNoName", "99", static_cast<PlacementNames>(99)},
        PlacementNameCase{"Empty", "", PlacementNames::MainMenu},
        PlacementNameCase{"Negative", "-1", PlacementNames::MainMenu},
        PlacementNameCase{"LeadingSpace", " 5", PlacementNames::MainMenu},
        PlacementNameCase{"TrailingLetter", "5a", PlacementNames::MainMenu},
        PlacementNameCase{"BeyondInt32", "99999999999", PlacementNames::MainMenu}),
    [](const auto& caseInfo) { return caseInfo.param.name; });

}  // namespace
