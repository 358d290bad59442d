/*
 * Splits a tool's words into positional arguments and options with values, and reads input files
 * whole. Parsing goes through the words once and stops at the first problem, leaving what it
 * stored so far in the output.
 */
#include "app/CommandArgs.h"

#include <algorithm>
#include <filesystem>

#include <fmt/format.h>

#include "platform/io/AtomicFile.h"

namespace lasso {

// Names are looked up with their dashes. The pointer leads into the map; null means not given,
// unlike an empty value.
const std::string* CommandArgs::Option(std::string_view name) const {
    auto found = options.find(name);
    return found != options.end() ? &found->second : nullptr;
}

std::string ParseCommandArgs(std::span<const std::string> words,
                             std::span<const std::string_view> optionNames, CommandArgs& out) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (!word.starts_with("--")) {
            out.positional.push_back(word);
            continue;
        }
        if (std::ranges::find(optionNames, word) == optionNames.end()) {
            return fmt::format("unknown option {0}", word);
        }
        if (i + 1 == words.size()) {
            return fmt::format("{0} needs a value", word);
        }
        // The next word is the value even if it starts with dashes. On a repeat, the first value
        // stays.
        if (!out.options.emplace(word, words[i + 1]).second) {
            return fmt::format("{0} is given twice", word);
        }
        ++i;
    }
    return "";
}

std::optional<std::string> ReadInputFile(const std::string& path, std::string& problem) {
    std::error_code ignored;
    // A failed lookup counts as missing instead of throwing.
    if (!std::filesystem::exists(path, ignored)) {
        problem = fmt::format("{0}: no such file", path);
        return std::nullopt;
    }
    std::optional<std::string> bytes = engine::ReadWholeFile(path);
    if (!bytes) {
        problem = fmt::format("{0}: cannot be read", path);
    }
    return bytes;
}

}  // namespace lasso
