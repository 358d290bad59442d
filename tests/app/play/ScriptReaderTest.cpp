/*
 * Gives script text to ReadScript and compares the result: either a list of lines, each with its
 * number, verb, texts and numbers, or an error with a line number and a reason. When several lines
 * are bad the first is reported, and text with nothing to run is a valid, empty script.
 */
#include "app/play/ScriptReader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lasso::play {
namespace {

TEST(ScriptReader, ReadsCommandsWithTheirLinesAndArguments) {
    const Script script = ReadScript(
        "# a comment line\n"
        "\n"
        "wait 2.5\n"
        "frames 3   # a comment after a command\n"
        "wait-for Menu/Canvas/Panel\n"
        "wait-log \"Game save file\" 5\r\n"
        "\ttype Menu/Canvas/Name \"Ann \\\"the\\\" #1\"\n"
        "axis Horizontal -0.5 1\n"
        "type Menu/Canvas/Name \"\"\n"
        "quit");
    // The message is evaluated only if the assertion fails, so error has a value when it is read.
    ASSERT_FALSE(script.error) << script.error->reason;
    EXPECT_THAT(script.lines,
                testing::ElementsAre(
                    ScriptLine{3, Verb::Wait, {}, {2.5}}, ScriptLine{4, Verb::Frames, {}, {3}},
                    ScriptLine{5, Verb::WaitFor, {"Menu/Canvas/Panel"}, {}},
                    ScriptLine{6, Verb::WaitLog, {"Game save file"}, {5}},
                    ScriptLine{7, Verb::Type, {"Menu/Canvas/Name", "Ann \"the\" #1"}, {}},
                    ScriptLine{8, Verb::Axis, {"Horizontal"}, {-0.5, 1}},
                    ScriptLine{9, Verb::Type, {"Menu/Canvas/Name", ""}, {}},
                    ScriptLine{10, Verb::Quit, {}, {}}));
}

TEST(ScriptReader, RefusesTheFirstBadLineNamingIt) {
    struct Case {
        const char* text;
        ScriptError error;
    };
    // Verbs are case-sensitive. Seconds must not be negative or nan, and a count of frames must be
    // whole and within range. In the last row the final quote is escaped by the backslash, so the
    // text stays open.
    const std::vector<Case> cases = {
        {"wait 1\njump 3\nfrobnicate\n", {2, "unknown command \"jump\""}},
        {"Wait 1", {1, "unknown command \"Wait\""}},
        {"\n\nclick", {3, "click: expected click PATH"}},
        {"click A B", {1, "click: expected click PATH"}},
        {"wait-for A 1 2", {1, "wait-for: expected wait-for PATH [SECONDS]"}},
        {"quit now", {1, "quit: expected quit"}},
        {"wait soon", {1, "wait: \"soon\" is not a number of seconds (expected wait SECONDS)"}},
        {"wait -1", {1, "wait: \"-1\" is not a number of seconds (expected wait SECONDS)"}},
        {"wait nan", {1, "wait: \"nan\" is not a number of seconds (expected wait SECONDS)"}},
        {"frames 1.5", {1, "frames: \"1.5\" is not a count of frames (expected frames COUNT)"}},
        {"frames 1e12", {1, "frames: \"1e12\" is not a count of frames (expected frames COUNT)"}},
        {"drag Menu/Volume loud", {1, "drag: \"loud\" is not a number (expected drag PATH VALUE)"}},
        {"type Menu/Name \"open", {1, "a quoted text is not closed"}},
        {"expect-text A \"ends in a backslash\\\"", {1, "a quoted text is not closed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Script script = ReadScript(c.text);
        ASSERT_TRUE(script.error);
        EXPECT_EQ(*script.error, c.error);
    }
}

TEST(ScriptReader, EmptyOrCommentOnlyTextIsAnEmptyScript) {
    for (const char* text : {"", "\n\n", "# nothing\n   # to do\n", "\r\n"}) {
        const Script script = ReadScript(text);
        EXPECT_FALSE(script.error) << text;
        EXPECT_TRUE(script.lines.empty()) << text;
    }
}

}  // namespace
}  // namespace lasso::play
