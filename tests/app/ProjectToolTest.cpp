/*
 * Runs the project tool's entry point inside the test process and checks its status, report and
 * error text. The check tests write variants of a sample document to a temporary folder, pass the
 * path to the tool and parse the JSON it prints. Failures must give status 2 and a reason on the
 * error stream. The fetch tests use the same entry point with the address of a back end started
 * for the test, or with an address where no back end is expected.
 */
#include <gmock/gmock.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ProjectTool.h"
#include "app/backend/BackendTestData.h"
#include "platform/io/AtomicFile.h"
#include "support/RunningBackend.h"
#include "support/TestProcess.h"

using testing::HasSubstr;
using testing::Not;

namespace {

// The key under the first AdConfigs entry's AdIds whose value must not show up in a report.
constexpr const char* kSampleSecretKey = "GASecretKey";

// The two streams are kept apart so that a test can require one of them to be empty.
struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

// The tool runs a process of its own: these tests run none.
ToolRun RunTool(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    int status = lasso::RunProjectTool(args, out, err);
    return {status, out.str(), err.str()};
}

// SampleFileWith writes to the same project.json on each call, so a second call within one test
// replaces the first document.
class ProjectToolTest : public testing::Test {
protected:
    // The sample Google document with one change made by `edit`, written to a file.
    std::string SampleFileWith(const std::function<void(nlohmann::ordered_json&)>& edit) {
        // ordered_json keeps the keys in the document's order, so apart from whitespace only the
        // edit sets the file apart from the sample.
        auto document = nlohmann::ordered_json::parse(backend_test::SampleDocument("Google"));
        edit(document);
        const auto file = folder_.Path() / "project.json";
        // EXPECT and not ASSERT, because ASSERT returns without a value and this method returns
        // the path.
        EXPECT_TRUE(engine::WriteFileAtomically(file, document.dump()));
        return file.string();
    }

    // Reads the value from the sample itself, so the search through the report stays right when
    // the sample changes.
    static std::string SampleSecret() {
        auto document = nlohmann::ordered_json::parse(backend_test::SampleDocument("Google"));
        return document["AdConfigs"][0]["AdIds"][kSampleSecretKey].get<std::string>();
    }

    testing_support::TempFolder folder_;
};

TEST_F(ProjectToolTest, CheckPrintsWhatTheGameWouldApply) {
    const ToolRun run = RunTool({"check", SampleFileWith([](auto&) {})});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.err.empty());
    const auto report = nlohmann::json::parse(run.out);
    EXPECT_EQ(report["Platform"], "Google");
    EXPECT_EQ(report["Switches"]["EnableAdvertisements"], true);
    // The document holds this list as a string of indices, and the report prints names in their
    // place.
    EXPECT_EQ(report["NetworkPriority"],
              nlohmann::json::parse(R"(["ADMOB","LEVELPLAY_PRIMARY","LEVELPLAY_SECONDARY"])"));
    EXPECT_EQ(report["BannerPosition"], "BOTTOM");
    EXPECT_EQ(report["MRECPosition"], "BOTTOMLEFT");  // the document's 4, counted from 0
    EXPECT_EQ(report["RemoteConfig"]["GameplayAdInterval"], 60);
    EXPECT_EQ(report["Placements"].size(), 14u);
    // The field must be masked, and the search through the whole output below also catches the
    // value under some other key.
    EXPECT_EQ(report["Identifiers"]["Google"]["GameAnalytics"]["SecretKey"], "****");
    // Indexing a missing key of a non-const json object inserts null, so an absent slot fails this
    // comparison instead of throwing.
    EXPECT_NE(report["Identifiers"]["Apple"]["AdMob"], nullptr);  // every platform's slots
    EXPECT_THAT(run.out, Not(HasSubstr(SampleSecret())));
    EXPECT_EQ(report["Campaigns"].size(), 2u);
}

// The sample for Google gives an interval of 60 and this one gives 45, so the value shows which
// platform's settings were applied.
TEST_F(ProjectToolTest, CheckForAnotherPlatformAppliesThatPlatformsBlock) {
    const auto file = (folder_.Path() / "apple.json").string();
    ASSERT_TRUE(engine::WriteFileAtomically(file, backend_test::SampleDocument("Apple")));
    const ToolRun run = RunTool({"check", file, "--platform", "Apple"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto report = nlohmann::json::parse(run.out);
    EXPECT_EQ(report["Platform"], "Apple");
    EXPECT_EQ(report["RemoteConfig"]["GameplayAdInterval"], 45);
}

TEST_F(ProjectToolTest, BrokenDocumentsExitTwoNamingTheProblem) {
    struct Case {
        const char* what;
        std::function<void(nlohmann::ordered_json&)> edit;
        const char* named;
    };
    // NetworkPriority and RemoteConfig are strings that hold JSON, so cutting them short leaves
    // the outer document valid and only the inner parse fails. Three networks are known, at
    // indices 0 to 2, which makes "[3]" the first index out of range.
    const std::vector<Case> cases = {
        {"priority not JSON",
         [](auto& d) { d["AdConfigs"][0]["ConfigData"]["NetworkPriority"] = "[0, 1"; },
         "NetworkPriority"},
        {"priority names no network",
         [](auto& d) { d["AdConfigs"][0]["ConfigData"]["NetworkPriority"] = "[3]"; },
         "NetworkPriority[0]"},
        {"no ProjectConfig", [](auto& d) { d.erase("ProjectConfig"); }, "ProjectConfig"},
        {"wrong type", [](auto& d) { d["AdConfigs"][0]["ConfigData"]["BannerSize"] = "big"; },
         "BannerSize"},
        {"remote config not JSON",
         [](auto& d) { d["AdConfigs"][0]["ConfigData"]["RemoteConfig"] = "{"; }, "RemoteConfig"},
    };
    for (const Case& c : cases) {
        const ToolRun run = RunTool({"check", SampleFileWith(c.edit)});
        EXPECT_EQ(run.status, 2) << c.what;
        EXPECT_THAT(run.err, HasSubstr(c.named)) << c.what;
        // Exactly one newline means the whole problem is told in one line.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.what << run.err;
        EXPECT_TRUE(run.out.empty()) << c.what;
    }
}

TEST_F(ProjectToolTest, BadArgumentsExitTwoWithTheirReason) {
    const std::string sample = SampleFileWith([](auto&) {});
    // Each pair is the argument list and a part of the message it must produce.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{}, "A subcommand is required"},
        {{"check"}, "FILE is required"},
        {{"check", "missing.json"}, "missing.json: no such file"},
        {{"check", sample, sample}, "not expected: " + sample},
        {{"check", sample, "--platform", "Windows"},
         "--platform needs Google, Apple, Amazon or UDP"},
        {{"check", sample, "--platform"}, "--platform: 1 required TEXT missing"},
        {{"fetch", "--nope", "x"}, "not expected: x --nope"},
        {{"fetch", "extra"}, "not expected: extra"},
    };
    for (const auto& [args, reason] : cases) {
        const ToolRun run = RunTool(args);
        EXPECT_EQ(run.status, 2) << reason;
        EXPECT_THAT(run.err, HasSubstr(reason));
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

TEST_F(ProjectToolTest, FetchSendsTheGamesRequestAndChecksTheAnswer) {
    // The back end works on a copy, because the test deletes a project document further down.
    const auto data = backend_test::CopySampleData(folder_.Path());
    testing_support::RunningBackend backend(data, folder_.Path() / "backend-stderr.txt");
    ASSERT_TRUE(backend.Ready());

    const ToolRun run = RunTool({"fetch", "--backend", backend.BaseURL()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(nlohmann::json::parse(run.out)["RemoteConfig"]["GameplayAdInterval"], 60);

    // Without the document the back end answers 404, which the tool reports as it came.
    std::filesystem::remove(data / "projects" / "4127_Google.json");
    // The back end is still the same process, so this 404 also shows that it notices the
    // document's removal while running.
    const ToolRun missing = RunTool({"fetch", "--backend", backend.BaseURL()});
    EXPECT_EQ(missing.status, 2);
    EXPECT_THAT(missing.err, HasSubstr("ProtocolError"));
    EXPECT_THAT(missing.err, HasSubstr("404"));
}

// Port 1 on the loopback address is not expected to have a listener, so the connection fails
// without any outside network.
TEST_F(ProjectToolTest, FetchFromNowhereExitsTwoWithTheRequestsError) {
    const ToolRun run = RunTool({"fetch", "--backend", "http://127.0.0.1:1"});
    EXPECT_EQ(run.status, 2);
    EXPECT_THAT(run.err, HasSubstr("ConnectionError"));
}

}  // namespace
