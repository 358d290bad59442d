#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include <CLI/CLI.hpp>

namespace lasso {

// The exit status of a command that failed: a bad command line, or input it cannot use.
inline constexpr int kCommandFailed = 2;

// Parses `words` (the words after the program's name, or after a command's name) with `app`.
// Help asked for is printed on `out`: 0. A bad command line is one line on `err`, "`prefix`:
// reason": kCommandFailed. nullopt when the command is to run.
std::optional<int> ParseCommandLine(CLI::App& app, std::span<const std::string> words,
                                    std::string_view prefix, std::ostream& out, std::ostream& err);

// The bytes of the file at `path`; nullopt with `problem` set when it is missing or unreadable.
std::optional<std::string> ReadInputFile(const std::string& path, std::string& problem);

}  // namespace lasso
