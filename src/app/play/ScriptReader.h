#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lasso::play {

// The commands of a play script.
enum class Verb {
    Wait,
    Frames,
    WaitFor,
    WaitScene,
    WaitLog,
    Click,
    Drag,
    Type,
    Submit,
    Press,
    Hold,
    Axis,
    Alert,
    Pause,
    Resume,
    ExpectText,
    ExpectActive,
    ExpectInactive,
    ExpectScene,
    ExpectLog,
    ExpectNoLog,
    ExpectSave,
    ExpectSound,
    Autopilot,
    Dump,
    LayoutReport,
    ExpectLayoutClean,
    Ads,
    FrameTimes,
    Screenshot,
    MouseClick,
    Quit,
};

// The name a script writes ("wait-for").
std::string_view ToString(Verb verb);

// One command of a script. `texts` are its text arguments and `numbers` its numeric ones, each
// in the order written; an optional number left out is absent.
struct ScriptLine {
    int number = 0;  // the line in the file, from 1
    Verb verb = Verb::Wait;
    std::vector<std::string> texts;
    std::vector<double> numbers;

    bool operator==(const ScriptLine&) const = default;
};

struct ScriptError {
    int line = 0;
    std::string reason;

    bool operator==(const ScriptError&) const = default;
};

// A script's commands, or why it cannot run.
struct Script {
    std::vector<ScriptLine> lines;
    std::optional<ScriptError> error;
};

// Reads a script: one command a line, arguments separated by spaces or tabs, a text argument
// optionally in double quotes (\" and \\ inside them stand for " and \), `#` outside quotes
// starts a comment. An unknown command, a wrong number of arguments, a number that does not read
// or an unclosed quote is an error naming its line. Never throws.
Script ReadScript(std::string_view text);

}  // namespace lasso::play
