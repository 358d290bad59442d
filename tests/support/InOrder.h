#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Log.h"

namespace testing_support {

// The texts of the captured lines, in order.
inline std::vector<std::string> Texts(const engine::CaptureSink& log) {
    std::vector<std::string> texts;
    texts.reserve(log.Lines().size());
    for (const engine::LogLine& line : log.Lines()) {
        texts.push_back(line.text);
    }
    return texts;
}

// A failure that shows what was searched: `why`, then every line of `lines`.
inline ::testing::AssertionResult SearchFailure(const std::string& why,
                                                const std::vector<std::string>& lines) {
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << why << "\nin these " << lines.size() << " lines:";
    for (const std::string& line : lines) {
        failure << "\n  " << line;
    }
    return failure;
}

// `expected` occurs in `lines` in this order, other lines between allowed. A failure names the
// line not found and lists the lines searched.
inline ::testing::AssertionResult InOrder(const std::vector<std::string>& lines,
                                          const std::vector<std::string>& expected) {
    auto at = lines.begin();
    for (const std::string& line : expected) {
        at = std::find(at, lines.end(), line);
        if (at == lines.end()) {
            return SearchFailure("missing, or out of order: \"" + line + "\"", lines);
        }
        ++at;
    }
    return ::testing::AssertionSuccess();
}

// How HasLine compares a line with its text.
enum class LineMatch {
    Whole,   // the line is the text (as CaptureSink::Contains)
    Prefix,  // the line starts with the text
    Part,    // the text occurs in the line
};

// Some line of `lines` matches `text`. A failure lists the lines searched.
inline ::testing::AssertionResult HasLine(const std::vector<std::string>& lines,
                                          std::string_view text,
                                          LineMatch match = LineMatch::Whole) {
    const bool found = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        switch (match) {
            case LineMatch::Prefix:
                return line.starts_with(text);
            case LineMatch::Part:
                return line.find(text) != std::string::npos;
            case LineMatch::Whole:
                break;
        }
        return line == text;
    });
    if (found) {
        return ::testing::AssertionSuccess();
    }
    const char* how = match == LineMatch::Prefix ? "no line starts with \""
                      : match == LineMatch::Part ? "no line contains \""
                                                 : "no line is \"";
    return SearchFailure(how + std::string(text) + "\"", lines);
}

// The same for the captured log.
inline ::testing::AssertionResult HasLine(const engine::CaptureSink& log, std::string_view text,
                                          LineMatch match = LineMatch::Whole) {
    return HasLine(Texts(log), text, match);
}

// The captured lines in `expected`'s order.
inline ::testing::AssertionResult InOrder(const engine::CaptureSink& log,
                                          const std::vector<std::string>& expected) {
    return InOrder(Texts(log), expected);
}

}  // namespace testing_support
