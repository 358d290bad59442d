#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lasso {

// A tool's words after its verb: positional arguments and "--name value" options.
struct CommandArgs {
    std::vector<std::string> positional;
    std::map<std::string, std::string, std::less<>> options;

    const std::string* Option(std::string_view name) const;
};

// Splits `words`, accepting only the options named; returns what is wrong, empty when nothing is.
std::string ParseCommandArgs(std::span<const std::string> words,
                             std::span<const std::string_view> optionNames, CommandArgs& out);

// The bytes of the file at `path`; nullopt with `problem` set when it is missing or unreadable.
std::optional<std::string> ReadInputFile(const std::string& path, std::string& problem);

}  // namespace lasso
