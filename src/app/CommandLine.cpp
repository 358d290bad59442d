/*
 * Turns a CLI11 parse into either an exit status or leave to run the command, and reads input
 * files with a one-line problem on failure.
 */
#include "app/CommandLine.h"

#include <filesystem>
#include <vector>

#include <fmt/format.h>

#include "platform/io/AtomicFile.h"

namespace lasso {

std::optional<int> ParseCommandLine(CLI::App& app, std::span<const std::string> words,
                                    std::string_view prefix, std::ostream& out, std::ostream& err) {
    std::vector<std::string> reversed(words.rbegin(), words.rend());  // CLI11 takes them last first
    try {
        // Help requests are exceptions derived from ParseError, so their handlers must come first
        // or help would be reported as a bad command line.
        app.parse(reversed);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help, out, err);
    } catch (const CLI::CallForAllHelp& help) {
        return app.exit(help, out, err);
    } catch (const CLI::ParseError& error) {
        err << fmt::format("{0}: {1} (see --help)\n", prefix, error.what());
        return kCommandFailed;
    }
    return std::nullopt;
}

std::optional<std::string> ReadInputFile(const std::string& path, std::string& problem) {
    std::error_code ignored;
    // The error-code form does not throw; a path that cannot be examined is reported as missing.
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
