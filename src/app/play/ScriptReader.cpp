/*
 * Turns the text of a play script into checked commands, one line at a time. Each line is split
 * into words, the first word picks a row of the verb table, and that row's argument kinds decide
 * how many words may follow and whether each is kept as text or parsed as a number. Helpers report
 * a problem as a string, empty when there is none, and ReadScript adds the line number. Reading
 * stops at the first problem.
 */
#include "app/play/ScriptReader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

#include <fmt/format.h>

namespace lasso::play {

namespace {

// Argument kinds: T text, V number, S seconds (a number from 0), N frame count (a whole number
// from 0); lower case marks an optional last argument.
struct VerbShape {
    Verb verb;
    std::string_view name;
    std::string_view arguments;
    std::string_view usage;
};

// The one place that ties a verb to its name and arguments: parsing searches it by name, ToString
// by verb. Every Verb needs a row here, and an optional argument must come last, since words are
// matched to kinds from the left.
constexpr VerbShape kVerbs[] = {
    {Verb::Wait, "wait", "S", "wait SECONDS"},
    {Verb::Frames, "frames", "N", "frames COUNT"},
    {Verb::WaitFor, "wait-for", "Ts", "wait-for PATH [SECONDS]"},
    {Verb::WaitScene, "wait-scene", "Ts", "wait-scene NAME [SECONDS]"},
    {Verb::WaitLog, "wait-log", "Ts", "wait-log TEXT [SECONDS]"},
    {Verb::Click, "click", "T", "click PATH"},
    {Verb::Drag, "drag", "TV", "drag PATH VALUE"},
    {Verb::Type, "type", "TT", "type PATH TEXT"},
    {Verb::Submit, "submit", "T", "submit PATH"},
    {Verb::Press, "press", "T", "press ACTION"},
    {Verb::Hold, "hold", "TS", "hold ACTION SECONDS"},
    {Verb::Axis, "axis", "TVS", "axis NAME VALUE SECONDS"},
    {Verb::Alert, "alert", "T", "alert LABEL"},
    {Verb::Pause, "pause", "", "pause"},
    {Verb::Resume, "resume", "", "resume"},
    {Verb::ExpectText, "expect-text", "TT", "expect-text PATH TEXT"},
    {Verb::ExpectActive, "expect-active", "T", "expect-active PATH"},
    {Verb::ExpectInactive, "expect-inactive", "T", "expect-inactive PATH"},
    {Verb::ExpectScene, "expect-scene", "T", "expect-scene NAME"},
    {Verb::ExpectLog, "expect-log", "T", "expect-log TEXT"},
    {Verb::ExpectNoLog, "expect-no-log", "T", "expect-no-log TEXT"},
    {Verb::ExpectSave, "expect-save", "TT", "expect-save FIELD VALUE"},
    {Verb::ExpectSound, "expect-sound", "T", "expect-sound CLIP"},
    {Verb::Autopilot, "autopilot", "s", "autopilot [SECONDS]"},
    {Verb::Dump, "dump", "T", "dump PATH"},
    {Verb::LayoutReport, "layout-report", "", "layout-report"},
    {Verb::ExpectLayoutClean, "expect-layout-clean", "", "expect-layout-clean"},
    {Verb::Ads, "ads", "", "ads"},
    {Verb::FrameTimes, "frame-times", "", "frame-times"},
    {Verb::Screenshot, "screenshot", "T", "screenshot FILE"},
    {Verb::MouseClick, "mouse-click", "T", "mouse-click PATH"},
    {Verb::Quit, "quit", "", "quit"},
};

// The words of one line, quotes removed; a problem when a quote is not closed.
struct Words {
    std::vector<std::string> words;
    std::string problem;
};

bool IsSpace(char c) {
    // Counting '\r' as space lets files with CRLF line ends read the same, as lines are cut at
    // '\n' only.
    return c == ' ' || c == '\t' || c == '\r';
}

// A quoted word from just after its opening quote; `at` ends just after the closing one.
bool ReadQuoted(std::string_view line, std::size_t& at, std::string& word) {
    while (at < line.size()) {
        const char c = line[at++];
        if (c == '"') {
            return true;
        }
        // A backslash before any other character is kept as written, so "a\n" in a script stays a,
        // backslash, n.
        if (c == '\\' && at < line.size() && (line[at] == '"' || line[at] == '\\')) {
            word += line[at++];
        } else {
            word += c;
        }
    }
    return false;
}

Words SplitWords(std::string_view line) {
    Words result;
    std::size_t at = 0;
    while (at < line.size()) {
        if (IsSpace(line[at])) {
            ++at;
            continue;
        }
        if (line[at] == '#') {
            break;
        }
        // A word is added even when it is empty, so "" counts as an argument. Quotes matter only
        // at the start of a word: a"b c" splits into a"b and c", while "a"b gives a and b.
        std::string word;
        if (line[at] == '"') {
            ++at;
            if (!ReadQuoted(line, at, word)) {
                result.problem = "a quoted text is not closed";
                return result;
            }
        } else {
            while (at < line.size() && !IsSpace(line[at]) && line[at] != '#') {
                word += line[at++];
            }
        }
        result.words.push_back(std::move(word));
    }
    return result;
}

// Accepts the text only if all of it is one finite number. "1.5" reads, but "1.5s" leaves a rest
// and "+1" is refused by from_chars, as is a leading space. "inf" and "nan" do parse, hence the
// isfinite check.
std::optional<double> ReadNumber(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// The number `word` gives for an argument of `kind`, or the problem with it.
std::string ReadNumberArgument(char kind, const std::string& word, std::vector<double>& numbers) {
    const std::optional<double> value = ReadNumber(word);
    switch (kind) {
        case 'V':
            if (!value) {
                return fmt::format("\"{0}\" is not a number", word);
            }
            break;
        case 'S':
            if (!value || *value < 0) {
                return fmt::format("\"{0}\" is not a number of seconds", word);
            }
            break;
        default:  // 'N'
            // The number is read as a double, so "3.0" and "1e2" pass as 3 and 100 while "2.5"
            // fails. The upper bound keeps the count within an int32_t.
            if (!value || *value < 0 || std::trunc(*value) != *value ||
                *value > std::numeric_limits<int32_t>::max()) {
                return fmt::format("\"{0}\" is not a count of frames", word);
            }
            break;
    }
    // Each case has returned by now if there was no value, so the dereference holds.
    numbers.push_back(*value);
    return "";
}

// Checks and sorts `words` (the command's arguments) into `line`; the problem, if any.
std::string ReadArguments(const VerbShape& shape, std::span<const std::string> words,
                          ScriptLine& line) {
    // Each letter is one argument and upper case ones are required, so "Ts" takes one or two words
    // and "" takes none.
    const std::size_t most = shape.arguments.size();
    const std::size_t least =
        static_cast<std::size_t>(std::ranges::count_if(shape.arguments, [](char kind) {
            return std::isupper(static_cast<unsigned char>(kind)) != 0;
        }));
    if (words.size() < least || words.size() > most) {
        return fmt::format("expected {0}", shape.usage);
    }
    for (std::size_t i = 0; i < words.size(); ++i) {
        // Raising the case makes an optional argument that is present pass the same check as a
        // required one: 's' is read as 'S'.
        const char kind =
            static_cast<char>(std::toupper(static_cast<unsigned char>(shape.arguments[i])));
        if (kind == 'T') {
            // Texts and numbers go to separate lists, so positions shift: "axis NAME 0.5 2" leaves
            // one text and the numbers 0.5 and 2.
            line.texts.push_back(words[i]);
        } else if (std::string problem = ReadNumberArgument(kind, words[i], line.numbers);
                   !problem.empty()) {
            return fmt::format("{0} (expected {1})", problem, shape.usage);
        }
    }
    return "";
}

const VerbShape* FindVerb(std::string_view name) {
    const auto* found = std::ranges::find(kVerbs, name, &VerbShape::name);
    return found == std::end(kVerbs) ? nullptr : found;
}

}  // namespace

std::string_view ToString(Verb verb) {
    // Dereferences the search result unchecked, relying on the verb having a row in kVerbs.
    return std::ranges::find(kVerbs, verb, &VerbShape::verb)->name;
}

Script ReadScript(std::string_view text) {
    Script script;
    int number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        // Without a further '\n' find returns npos, which min turns into the text's end; start
        // then lies one past the end and the loop stops. For "a\nb" the lines are [0,1) and [2,3).
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view lineText = text.substr(start, end - start);
        start = end + 1;
        ++number;
        Words words = SplitWords(lineText);
        if (!words.problem.empty()) {
            // The commands read before the bad line stay in script.lines, so a caller must look at
            // error before using them.
            script.error = ScriptError{number, words.problem};
            return script;
        }
        // Blank and comment-only lines give no command but have already been counted, so numbers
        // match the file.
        if (words.words.empty()) {
            continue;
        }
        const VerbShape* shape = FindVerb(words.words[0]);
        if (shape == nullptr) {
            script.error =
                ScriptError{number, fmt::format("unknown command \"{0}\"", words.words[0])};
            return script;
        }
        ScriptLine line{number, shape->verb, {}, {}};
        // The words are known not to be empty here, so dropping the command's name with subspan(1)
        // is valid even when no argument follows.
        if (std::string problem = ReadArguments(*shape, std::span(words.words).subspan(1), line);
            !problem.empty()) {
            script.error = ScriptError{number, fmt::format("{0}: {1}", shape->name, problem)};
            return script;
        }
        script.lines.push_back(std::move(line));
    }
    return script;
}

}  // namespace lasso::play
