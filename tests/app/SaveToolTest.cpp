/*
 * Checks that save records survive encoding and decoding, and that bad input is refused with one
 * line of error. The parameterized tests make the same calls by two routes, a direct call of
 * RunSaveTool and a run of the built program, and turn both into an Outcome that is checked alike.
 * Files pass between the steps through a temporary folder owned by the fixture. The remaining
 * tests run only the program, for its behaviour without arguments, with an unknown command and
 * with --help.
 */
#include "app/SaveTool.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/io/AtomicFile.h"
#include "support/ProgramRun.h"
#include "support/TestProcess.h"

namespace lasso {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The status starts at -1, which matches neither the 0 of success nor the 2 of a refusal.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// A file that cannot be read gives the fallback, so a caller that needs real content has to check
// for it, as the damage test does with its ASSERT_FALSE.
std::string ReadOr(const fs::path& path, std::string fallback) {
    return engine::ReadWholeFile(path).value_or(std::move(fallback));
}

// Runs lasso-ranch with `args`, its output sent to files in `folder`.
Outcome RunExecutable(const std::vector<std::string>& args, const fs::path& folder) {
    // Runs in the same folder share these two file names, so the text is read into the Outcome
    // before the next run can replace it.
    const fs::path out = folder / "stdout.txt";
    const fs::path err = folder / "stderr.txt";
    const testing_support::ProgramRun run =
        testing_support::RunToEnd(LASSO_RANCH_EXE, args, out, err);
    // A negative status gets a message of its own, which the tests print when their status check
    // fails.
    if (run.status < 0) {
        return {-1, "", "lasso-ranch did not run to its end"};
    }
    return {run.status, ReadOr(out, ""), ReadOr(err, "")};
}

// The route by which a parameterized test reaches the save tool.
enum class Through { Function, Executable };

// GoogleTest finds this function by the parameter's type. Its words become the suffixes of the
// test names through PrintToString below, so they must stay unique and free of spaces.
void PrintTo(Through through, std::ostream* out) {
    *out << (through == Through::Function ? "Function" : "Executable");
}

// A full record: every field away from its initial value.
constexpr const char* kRecord =
    R"({"MusicVolume":0.35,"SFXVolume":0.8,"GraphicsQuality":0,"Level":7,"Coins":1234,)"
    R"("Gems":56,"Player":2,"PlayersData":[{"isUnlocked":true},{"isUnlocked":false}],)"
    R"("QuillonAdsCounter":9,"QuillonAdsConditionalCounter":4,"hashOfSaveData":""})";

class SaveToolTest : public ::testing::TestWithParam<Through> {
protected:
    // `lasso-ranch save ARGS...`
    Outcome Save(std::vector<std::string> args) {
        // The program needs the word "save" first, while RunSaveTool takes what follows it:
        // {"decode", file} becomes {"save", "decode", file} for the program only.
        if (GetParam() == Through::Executable) {
            args.insert(args.begin(), "save");
            return RunExecutable(args, folder_.Path());
        }
        std::ostringstream out;
        std::ostringstream err;
        const int status = RunSaveTool(args, out, err);
        return {status, out.str(), err.str()};
    }

    std::string Path(std::string_view name) const { return (folder_.Path() / name).string(); }

    // Binary mode keeps the bytes as given, which the damaged save relies on. The temporary stream
    // closes at the end of its statement, so the file is complete before its path is returned.
    std::string Write(std::string_view name, std::string_view content) {
        std::ofstream(Path(name), std::ios::binary) << content;
        return Path(name);
    }

    // One line on stderr, nothing on stdout, status 2.
    static void ExpectFailure(const Outcome& outcome, std::string_view reason) {
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.out, "");
        // The prefix is required by both routes, so RunSaveTool has to write it itself and cannot
        // leave it to the program around it.
        EXPECT_THAT(outcome.err, StartsWith("lasso-ranch save: "));
        EXPECT_THAT(outcome.err, HasSubstr(reason));
        // One newline in all, and that one at the end, rules out both a second line and an
        // unfinished one.
        EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
        EXPECT_TRUE(outcome.err.ends_with('\n'));
    }

    testing_support::TempFolder folder_;
};

TEST_P(SaveToolTest, DecodeGivesBackWhatEncodeTook) {
    const std::string json = Write("record.json", kRecord);
    const Outcome encoded = Save({"encode", json, "--project-id", "5150", "--out", Path("s.sav")});
    ASSERT_EQ(encoded.status, 0) << encoded.err;
    // Joining the streams checks in one step that both are empty.
    EXPECT_EQ(encoded.out + encoded.err, "");

    const Outcome decoded = Save({"decode", Path("s.sav"), "--project-id", "5150"});
    ASSERT_EQ(decoded.status, 0) << decoded.err;
    EXPECT_EQ(decoded.err, "");
    // Objects of ordered_json compare their members in order, so decoding must also keep the order
    // of the keys.
    EXPECT_EQ(nlohmann::ordered_json::parse(decoded.out), nlohmann::ordered_json::parse(kRecord));
    EXPECT_THAT(decoded.out, HasSubstr("\n  \"Coins\": 1234,\n"));  // indented
}

TEST_P(SaveToolTest, DamagedSaveFailsToDecode) {
    const std::string json = Write("record.json", kRecord);
    ASSERT_EQ(Save({"encode", json, "--project-id", "5150", "--out", Path("s.sav")}).status, 0);
    std::string bytes = ReadOr(Path("s.sav"), "");
    ASSERT_FALSE(bytes.empty());
    // XOR with 0xFF inverts all eight bits, so the byte changes whatever it was: 0x41 becomes
    // 0xBE.
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0xFF);
    Write("flipped.sav", bytes);

    ExpectFailure(Save({"decode", Path("flipped.sav"), "--project-id", "5150"}), "flipped.sav");
    // This file is undamaged; only the project id is one too high, and the message must name the
    // id that was asked for.
    ExpectFailure(Save({"decode", Path("s.sav"), "--project-id", "5151"}), "project id 5151");
}

TEST_P(SaveToolTest, BadInputOrArgumentsFailWithOneLine) {
    const std::string json = Write("record.json", kRecord);
    const std::string notJson = Write("broken.json", "{\"Coins\":");
    const std::string wrongType = Write("type.json", R"({"Coins":"many"})");
    // A folder with something in it cannot be replaced by a file, so writing the output to "taken"
    // has to fail.
    fs::create_directories(Path("taken") + "/inside");
    const std::string missing = Path("missing.sav");
    struct Case {
        std::vector<std::string> args;
        std::string reason;
    };
    // The number cases test both ends of parsing: "12x" starts with digits but is not a number as
    // a whole, and 4294967296 is 2 to the 32nd, one more than 32 bits can hold. The record passed
    // to decode exists and is readable, so that refusal is about its content.
    const std::vector<Case> cases = {
        {{}, "A subcommand is required"},
        {{"frobnicate", json}, "A subcommand is required"},
        {{"decode"}, "FILE is required"},
        {{"decode", json}, "--project-id is required"},
        {{"decode", json, "--project-id"}, "--project-id: 1 required TEXT missing"},
        {{"decode", json, "--project-id", "12x"}, "needs a 32-bit integer, not \"12x\""},
        {{"decode", json, "--project-id", "4294967296"}, "needs a 32-bit integer"},
        {{"decode", json, "--project-id", "1", "--project-id", "2"},
         "--project-id: At Most 1 required but received 2"},
        {{"decode", json, "extra", "--project-id", "1"}, "not expected: extra"},
        {{"decode", json, "--verbose", "--project-id", "1"}, "not expected: --verbose"},
        {{"decode", json, "--project-id", "1", "--out", Path("x")}, "--out (see --help)"},
        {{"encode", json, "--project-id", "1"}, "--out is required"},
        {{"decode", missing, "--project-id", "1"}, missing + ": no such file"},
        {{"encode", missing, "--project-id", "1", "--out", Path("x")}, ": no such file"},
        {{"decode", json, "--project-id", "1"}, "is not a save file of project id 1"},
        {{"encode", notJson, "--project-id", "1", "--out", Path("x")}, "is not a save record"},
        {{"encode", wrongType, "--project-id", "1", "--out", Path("x")}, "Coins: expected"},
        {{"encode", json, "--project-id", "1", "--out", Path("taken")}, "cannot write"},
    };
    for (const Case& c : cases) {
        // Some cases share a reason, so the trace prints the arguments to tell them apart.
        SCOPED_TRACE(::testing::PrintToString(c.args));
        ExpectFailure(Save(c.args), c.reason);
    }
    // The refused encodes that name "x" as their output must not leave a file behind, not even an
    // empty one.
    EXPECT_FALSE(fs::exists(Path("x")));
}

INSTANTIATE_TEST_SUITE_P(Both, SaveToolTest,
                         ::testing::Values(Through::Function, Through::Executable),
                         [](const auto& param) { return ::testing::PrintToString(param.param); });

TEST(LassoRanchTest, SaysWhatThisBuildRunsAndRejectsUnknownCommands) {
    testing_support::TempFolder folder;
    const Outcome plain = RunExecutable({}, folder.Path());
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.err, "");
    EXPECT_THAT(plain.out, HasSubstr("This build has the gameplay scene"));
    EXPECT_THAT(plain.out, HasSubstr(SaveToolUsage()));

    const Outcome unknown = RunExecutable({"frobnicate"}, folder.Path());
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.out, "");
    // Compared in full: an unknown command is refused by the program itself, so the prefix lacks
    // the word "save".
    EXPECT_EQ(unknown.err,
              "lasso-ranch: The following argument was not expected: frobnicate (see --help)\n");
}

// Every command and subcommand answers --help on stdout, with status 0.
TEST(LassoRanchTest, EveryCommandAnswersHelp) {
    testing_support::TempFolder folder;
    // The empty entry stands for the program called with --help alone.
    const std::vector<std::vector<std::string>> commands = {{},
                                                            {"play"},
                                                            {"save"},
                                                            {"save", "decode"},
                                                            {"save", "encode"},
                                                            {"project"},
                                                            {"project", "check"},
                                                            {"project", "fetch"}};
    // Taken by value, because --help is appended and the table is const.
    for (std::vector<std::string> words : commands) {
        SCOPED_TRACE(::testing::PrintToString(words));
        words.push_back("--help");
        const Outcome help = RunExecutable(words, folder.Path());
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.err, "");
        EXPECT_THAT(help.out, HasSubstr("Usage: lasso-ranch"));
    }
}

}  // namespace
}  // namespace lasso
