/*
 * Covers the SharedUtils helpers for logging, spotting error words, validating strings and bundle
 * ids, and opening store pages. Logging and store links depend on the shared Settings, so those
 * tests set EnableLogs or Platform before each call and then read the effect from the captured log
 * or the list of opened URLs. The other helpers are judged by their return values alone.
 */
#include "shared/SharedUtils.h"

#include <gmock/gmock.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Application.h"
#include "support/TestProcess.h"

namespace {

using quillon::shared::Brands;
using quillon::shared::Platforms;
using quillon::shared::SharedUtils;
using Source = SharedUtils::MessageSource;
using Type = SharedUtils::MessageTypes;
using testing::ElementsAre;
using testing::IsEmpty;
using Lines = std::vector<std::pair<engine::LogLevel, std::string>>;

class SharedUtilsTest : public testing_support::TestProcess {
protected:
    // Reduces each captured line to its level and text, so that a whole log can be compared with
    // an expected list in one step.
    Lines CapturedLines() {
        Lines lines;
        for (const engine::LogLine& line : Captured().Lines()) {
            lines.emplace_back(line.level, line.text);
        }
        return lines;
    }
};

TEST_F(SharedUtilsTest, LogPrefixesBySourceAndHonoursTheSwitchExceptForErrors) {
    using engine::LogLevel;
    struct Case {
        bool enableLogs;
        Source source;
        Type type;
        Lines expected;
    };
    // With logs off, errors still get through while information and warnings are dropped. An
    // unknown source loses only the prefix and the text is still written, but an unknown type
    // writes nothing, even with logs on.
    const std::vector<Case> cases{
        {true, Source::LUM, Type::Info, {{LogLevel::Info, "[LUMEN] text"}}},
        {true, Source::AW, Type::Warning, {{LogLevel::Warning, "[ADWEAVE] text"}}},
        {true, Source::QUILLONADS, Type::Error, {{LogLevel::Error, "[QUILLONADS] text"}}},
        {false, Source::LUM, Type::Error, {{LogLevel::Error, "[LUMEN] text"}}},
        {false, Source::AW, Type::Info, {}},
        {false, Source::AW, Type::Warning, {}},
        {true, static_cast<Source>(7), Type::Info, {{LogLevel::Info, "text"}}},
        {true, static_cast<Source>(-1), Type::Warning, {{LogLevel::Warning, "text"}}},
        {true, Source::LUM, static_cast<Type>(5), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "logs " << c.enableLogs << ", source " << static_cast<int>(c.source)
                     << ", type " << static_cast<int>(c.type));
        // Captured lines pile up within a test, so without this each row would also see the lines
        // of the rows before it.
        Captured().Clear();
        SharedUtils::Settings().EnableLogs = c.enableLogs;
        SharedUtils::Log("text", c.source, c.type);
        EXPECT_EQ(CapturedLines(), c.expected);
    }
}

TEST_F(SharedUtilsTest, MessageFunctionsWriteProductPrefixAtInformationLevelWhileLogsAreOn) {
    struct Case {
        void (*show)(std::string_view);
        const char* line;
    };
    // The warning and error variants differ from the plain ones in name only as far as the log
    // shows: same prefix, same information level.
    const std::vector<Case> cases{
        {SharedUtils::ShowMessage_AW, "Tillpoint: hi"},
        {SharedUtils::ShowWarning_AW, "Tillpoint: hi"},
        {SharedUtils::ShowError_AW, "Tillpoint: hi"},
        {SharedUtils::ShowMessage_LUM, "Lumen: hi"},
        {SharedUtils::ShowWarning_LUM, "Lumen: hi"},
        {SharedUtils::ShowError_LUM, "Lumen: hi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Captured().Clear();
        SharedUtils::Settings().EnableLogs = true;
        c.show("hi");
        // The second call must add nothing, so exactly one line is expected below. The switch
        // silences the ShowError functions too, unlike errors sent through Log.
        SharedUtils::Settings().EnableLogs = false;
        c.show("hi");
        EXPECT_THAT(CapturedLines(),
                    ElementsAre(Lines::value_type{engine::LogLevel::Info, c.line}));
    }
}

TEST_F(SharedUtilsTest, ErrorWordsAreFoundIgnoringCaseAndFailedCanBeIgnored) {
    struct Case {
        const char* query;
        bool aw;
        bool lumIgnoringFailed;
        bool lum;
    };
    // The first row holds no error word but "failed", so it alone changes with the flag:
    // HasError_LUM gives false when told to ignore that word and true otherwise. HasError_AW has
    // no such flag and counts it. Empty text holds no error.
    const std::vector<Case> cases{
        {"Request FAILED", true, false, true},
        {"Sorry, no fill", true, true, true},
        {"INVALID signature", true, true, true},
        {"version Mismatch", true, true, true},
        {"", false, false, false},
        {"all fine", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(SharedUtils::HasError_AW(c.query), c.aw);
        EXPECT_EQ(SharedUtils::HasError_LUM(c.query, true), c.lumIgnoringFailed);
        EXPECT_EQ(SharedUtils::HasError_LUM(c.query, false), c.lum);
    }
}

TEST_F(SharedUtilsTest, StringIsValidWhenPresentAndNotEmpty) {
    EXPECT_FALSE(SharedUtils::IsStringValid(std::nullopt));
    EXPECT_FALSE(SharedUtils::IsStringValid(""));
    // Blank text counts as valid, since only presence and length matter and nothing is trimmed.
    EXPECT_TRUE(SharedUtils::IsStringValid(" "));
}

TEST_F(SharedUtilsTest, BundleIdMustHoldTheBrandsLowerCaseWord) {
    const std::string empty = "Bundle Identifier is empty !";
    const std::string chooseBrand = "Please choose correct Brand for this project !";
    struct Case {
        std::optional<std::string> bundleId;
        Brands brand;
        bool valid;
        // A reference to one of the two strings above, so they must be declared before the table
        // and outlive it.
        const std::string& message;
    };
    // The id is tested before the brand: an empty id with brand 13 reports the empty id. A brand
    // outside the enum is refused whatever the id. The word is matched with its case, so
    // "com.Quillon.lasso" fails. The message about the brand comes back even for a valid id, so
    // callers must go by the flag and not by whether there is a message.
    const std::vector<Case> cases{
        {std::nullopt, Brands::Quillon, false, empty},
        {"", Brands::Lanternfly, false, empty},
        {"", static_cast<Brands>(13), false, empty},
        {"com.quillon.lasso", static_cast<Brands>(13), false, chooseBrand},
        {"com.quillon.lasso", static_cast<Brands>(-1), false, chooseBrand},
        {"com.quillon.lasso", Brands::Quillon, true, chooseBrand},
        {"com.Quillon.lasso", Brands::Quillon, false, chooseBrand},
        {"com.granitepeak.ranch", Brands::Granitepeak, true, chooseBrand},
        {"com.lanternfly.ranch", Brands::Lanternfly, true, chooseBrand},
        {"com.lanternfly.ranch", Brands::Kestrel, false, chooseBrand},
        {"com.qgames.ranch", Brands::Quillon, true, chooseBrand},      // second bundle word
        {"com.tpstudio.ranch", Brands::Tillpoint, true, chooseBrand},  // second bundle word
        {"com.qgames.ranch", Brands::Tillpoint, false, chooseBrand},
        {"com.tpstudio.ranch", Brands::Brightfield, false, chooseBrand},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bundleId.value_or("(none)") << " for brand "
                                        << static_cast<int>(c.brand));
        EXPECT_EQ(SharedUtils::IsBundleIdValid(c.bundleId, c.brand), std::pair(c.valid, c.message));
    }
}

// One app id on one platform. The expected URLs are a list so that a row can also state that
// nothing is opened.
struct StoreLink {
    const char* name;
    Platforms platform;
    const char* appID;
    std::vector<std::string> opened;
};

// Googletest finds this by argument-dependent lookup and uses it to print the parameter, which
// otherwise would appear as raw bytes in the test listing.
void PrintTo(const StoreLink& link, std::ostream* out) {
    *out << link.name;
}

// Takes the parameter from WithParamInterface because TestProcess already brings the test base
// class. TestWithParam would add a second one.
class OpenAppURLTest : public testing_support::TestProcess,
                       public testing::WithParamInterface<StoreLink> {};

TEST_P(OpenAppURLTest, OpensTheStorePageOfTheCurrentPlatformWithTheIdEscaped) {
    SharedUtils::Settings().Platform = GetParam().platform;
    SharedUtils::OpenAppURL(GetParam().appID);
    // Compares the complete list, so an extra or repeated opening fails as well.
    EXPECT_EQ(engine::Application::OpenedURLs(), GetParam().opened);
}

// The id must stay one value inside the URL. In a query, "a&id=b#top" becomes a%26id%3Db%23top, so
// it cannot add a second id or start a fragment. In the Apple path, each slash becomes %2F, so
// "1/../x" cannot climb to another page. Dots and ~ are left as they are, and a space becomes %20,
// not a plus sign. UDP has no store page, so nothing is opened.
INSTANTIATE_TEST_SUITE_P(
    StoreLinks, OpenAppURLTest,
    testing::Values(StoreLink{"Google",
                              Platforms::Google,
                              "com.quillon.lasso",
                              {"https://play.google.com/store/apps/details?id=com.quillon.lasso"}},
                    StoreLink{"Apple",
                              Platforms::Apple,
                              "1234567890",
                              {"itms-apps://apps.apple.com/app/id1234567890"}},
                    StoreLink{"Amazon",
                              Platforms::Amazon,
                              "com.quillon.lasso",
                              {"https://www.amazon.com/gp/mas/dl/android?p=com.quillon.lasso"}},
                    StoreLink{"UDP", Platforms::UDP, "com.quillon.lasso", {}},
                    StoreLink{"GoogleQueryKeysStayInTheValue",
                              Platforms::Google,
                              "a&id=b#top",
                              {"https://play.google.com/store/apps/details?id=a%26id%3Db%23top"}},
                    StoreLink{"ApplePathStaysOneSegment",
                              Platforms::Apple,
                              "1/../x?y=1",
                              {"itms-apps://apps.apple.com/app/id1%2F..%2Fx%3Fy%3D1"}},
                    StoreLink{"AmazonSpaceAndPercentEscaped",
                              Platforms::Amazon,
                              "a b%~",
                              {"https://www.amazon.com/gp/mas/dl/android?p=a%20b%25~"}}),
    [](const testing::TestParamInfo<StoreLink>& row) { return std::string(row.param.name); });

}  // namespace
