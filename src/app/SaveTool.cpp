#include "app/SaveTool.h"

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <optional>

#include <fmt/format.h>

#include "app/CommandArgs.h"
#include "framework/LUM_SaveSystem.h"
#include "framework/SaveData.h"
#include "platform/io/Record.h"

namespace lasso {

namespace {

using quillon::lumen::LUM_SaveSystem;
using quillon::lumen::SaveData;

constexpr int kFailure = 2;

struct Command {
    std::string verb;
    std::string input;
    int32_t projectId = 0;
    std::optional<std::string> out;
};

// What went wrong, for the one line on stderr; empty when nothing did.
using Problem = std::string;

constexpr std::string_view kOptions[] = {"--project-id", "--out"};

std::optional<int32_t> ParseProjectId(std::string_view text) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

Problem Parse(std::span<const std::string> args, Command& command) {
    if (args.empty() || (args[0] != "decode" && args[0] != "encode")) {
        return "expected decode or encode (run lasso-ranch without arguments for usage)";
    }
    command.verb = args[0];
    CommandArgs words;
    if (Problem problem = ParseCommandArgs(args.subspan(1), kOptions, words); !problem.empty()) {
        return problem;
    }
    if (words.positional.size() > 1) {
        return fmt::format("unexpected argument \"{0}\"", words.positional[1]);
    }
    if (words.positional.empty()) {
        return fmt::format("{0} needs a file", command.verb);
    }
    command.input = words.positional[0];
    const std::string* projectIdText = words.Option("--project-id");
    if (projectIdText == nullptr) {
        return fmt::format("{0} needs --project-id N", command.verb);
    }
    const std::optional<int32_t> projectId = ParseProjectId(*projectIdText);
    if (!projectId) {
        return fmt::format("--project-id needs a 32-bit integer, not \"{0}\"", *projectIdText);
    }
    command.projectId = *projectId;
    if (const std::string* out = words.Option("--out"); out != nullptr) {
        command.out = *out;
    }
    if (command.verb == "encode" && !command.out) {
        return "encode needs --out FILE";
    }
    if (command.verb == "decode" && command.out) {
        return "decode prints to standard output and takes no --out";
    }
    return "";
}

Problem Decode(const Command& command, std::ostream& out) {
    Problem problem;
    const std::optional<std::string> bytes = ReadInputFile(command.input, problem);
    if (!bytes) {
        return problem;
    }
    SaveData record;
    const engine::ReadResult read =
        LUM_SaveSystem::DecodeSaveFile(*bytes, command.projectId, record);
    if (!read) {
        return fmt::format("{0} is not a save file of project id {1}: {2}", command.input,
                           command.projectId, read.error);
    }
    out << engine::WriteRecordText(record, 2) << '\n';
    return "";
}

Problem Encode(const Command& command) {
    Problem problem;
    const std::optional<std::string> text = ReadInputFile(command.input, problem);
    if (!text) {
        return problem;
    }
    SaveData record;
    if (const engine::ReadResult read = engine::ReadRecordText(*text, record); !read) {
        return fmt::format("{0} is not a save record: {1}", command.input, read.error);
    }
    std::string error;
    if (!LUM_SaveSystem::WriteSaveFile(*command.out, record, command.projectId, error)) {
        return fmt::format("cannot write {0}: {1}", *command.out, error);
    }
    return "";
}

}  // namespace

std::string_view SaveToolUsage() {
    return "  lasso-ranch save decode FILE --project-id N\n"
           "      prints the save record in FILE as JSON\n"
           "  lasso-ranch save encode JSON_FILE --project-id N --out FILE\n"
           "      writes the record in JSON_FILE as the save file FILE\n";
}

int RunSaveTool(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    Command command;
    Problem problem = Parse(args, command);
    if (problem.empty()) {
        problem = command.verb == "decode" ? Decode(command, out) : Encode(command);
    }
    if (!problem.empty()) {
        err << "lasso-ranch save: " << problem << '\n';
        return kFailure;
    }
    return 0;
}

}  // namespace lasso
