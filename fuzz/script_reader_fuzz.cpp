// The play script reader: line numbers stay within the text and rise; a script that reads, written
// back one command a line with every text quoted, reads back to the same commands.
#include <algorithm>
#include <cmath>
#include <string>

#include "FuzzSupport.h"
#include "app/play/ScriptReader.h"

namespace {

using lasso::play::ReadScript;
using lasso::play::Script;
using lasso::play::ScriptLine;

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

// Every command shape takes its texts before its numbers.
std::string WrittenBack(const Script& script) {
    std::string out;
    for (const ScriptLine& line : script.lines) {
        out += lasso::play::ToString(line.verb);
        for (const std::string& text : line.texts) {
            out += " " + Quoted(text);
        }
        for (double number : line.numbers) {
            // Seventeen significant digits are enough to bring any finite double back exactly: 0.1
            // is written as 0.10000000000000001 and reads as the same value.
            out += fmt::format(" {0:.17g}", number);
        }
        out += "\n";
    }
    return out;
}

// NaN never equals itself, so without the second test a script holding one would fail the round
// trip.
bool SameNumber(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

bool SameCommand(const ScriptLine& a, const ScriptLine& b) {
    return a.verb == b.verb && a.texts == b.texts &&
           std::equal(a.numbers.begin(), a.numbers.end(), b.numbers.begin(), b.numbers.end(),
                      SameNumber);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    const Script script = ReadScript(text);
    // One more than the newlines: an empty text has 1 line, and "a\n" has 2, the last one empty.
    const int lastLine = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    int previous = 0;
    for (const ScriptLine& line : script.lines) {
        // Starting `previous` at 0 demands a first number of at least 1, and the strict comparison
        // forbids two commands on one line. Commands read before an error are checked too.
        fuzz::Check(line.number > previous && line.number <= lastLine,
                    "command lines rise and stay within the text");
        previous = line.number;
    }
    if (script.error) {
        fuzz::Check(script.error->line >= 1 && script.error->line <= lastLine,
                    "an error names a line of the text");
        fuzz::Check(!script.error->reason.empty(), "an error says why");
        return 0;
    }
    // Reached only when the first read had no error, so an error now means the written form is at
    // odds with the reader.
    const Script again = ReadScript(WrittenBack(script));
    fuzz::Check(!again.error, "a script written back reads");
    fuzz::Check(std::equal(script.lines.begin(), script.lines.end(), again.lines.begin(),
                           again.lines.end(), SameCommand),
                "a script written back reads as the same commands");
    return 0;
}
