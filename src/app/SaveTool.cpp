/*
 * Turns a save file into JSON text and back, with SaveData as the form in between and
 * LUM_SaveSystem doing the decoding and writing. RunSaveTool parses the arguments into one
 * Command, converts the project id, then runs Decode or Encode. These steps report a failure by
 * returning a Problem instead of printing it. RunSaveTool alone turns that text into the line on
 * err and the exit status.
 */
#include "app/SaveTool.h"

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <optional>

#include <fmt/format.h>

#include "app/CommandLine.h"
#include "framework/save/LUM_SaveSystem.h"
#include "framework/save/SaveData.h"
#include "platform/io/Record.h"

namespace lasso {

namespace {

using quillon::lumen::LUM_SaveSystem;
using quillon::lumen::SaveData;

struct Command {
    std::string input;
    // Kept as text so that ReadProjectId can quote it in its own error message; projectId stays 0
    // until that has run.
    std::string projectIdText;
    int32_t projectId = 0;
    std::string out;
};

// What went wrong, for the one line on stderr; empty when nothing did.
using Problem = std::string;

// The whole text must be the number: from_chars has to stop exactly at its end. "12" gives 12 and
// "-5" gives -5, while "12x", "+5", " 12" and the too large "2147483648" give nullopt.
std::optional<int32_t> ParseProjectId(std::string_view text) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

Problem ReadProjectId(Command& command) {
    const std::optional<int32_t> projectId = ParseProjectId(command.projectIdText);
    if (!projectId) {
        return fmt::format("--project-id needs a 32-bit integer, not \"{0}\"",
                           command.projectIdText);
    }
    command.projectId = *projectId;
    return "";
}

// The save tool's command line: `decode` and `encode`, each with its file and options.
struct SaveCommandLine {
    CLI::App app{"Decodes a player's save file to JSON, or encodes JSON as a save file.",
                 "lasso-ranch save"};
    // The options added in the constructor refer to these fields and parsing writes through them,
    // so the object must stay in place until the parse is done.
    Command command;
    CLI::App* decode = nullptr;
    CLI::App* encode = nullptr;

    SaveCommandLine() {
        // Exactly one verb must be given. RunSaveTool relies on this: when decode was not parsed,
        // encode was.
        app.require_subcommand(1);
        decode = app.add_subcommand("decode", "prints the save record in FILE as JSON");
        decode->add_option("FILE", command.input, "the save file")->required();
        AddProjectId(*decode);
        encode = app.add_subcommand("encode", "writes the record in JSON_FILE as the save file");
        encode->add_option("JSON_FILE", command.input, "the save record as JSON")->required();
        AddProjectId(*encode);
        encode->add_option("--out", command.out, "the save file to write")->required();
    }

    // Both verbs fill the same field, which cannot clash because one run parses a single verb.
    void AddProjectId(CLI::App& verb) {
        verb.add_option("--project-id", command.projectIdText,
                        "the project id the save key is derived from")
            ->required();
    }
};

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
    // Written only after the whole file has decoded, so a failed run puts no partial JSON on out.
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
    // The JSON is read in full before the output path is touched: text that is not a save record
    // leaves an existing file there as it was.
    if (const engine::ReadResult read = engine::ReadRecordText(*text, record); !read) {
        return fmt::format("{0} is not a save record: {1}", command.input, read.error);
    }
    std::string error;
    if (!LUM_SaveSystem::WriteSaveFile(command.out, record, command.projectId, error)) {
        return fmt::format("cannot write {0}: {1}", command.out, error);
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
    SaveCommandLine line;
    // A status here means that the run ends with the parse; without one the fields of line.command
    // are filled.
    if (const std::optional<int> status =
            ParseCommandLine(line.app, args, "lasso-ranch save", out, err)) {
        return *status;
    }
    Problem problem = ReadProjectId(line.command);
    if (problem.empty()) {
        problem = line.decode->parsed() ? Decode(line.command, out) : Encode(line.command);
    }
    if (!problem.empty()) {
        err << "lasso-ranch save: " << problem << '\n';
        return kCommandFailed;
    }
    return 0;
}

}  // namespace lasso
