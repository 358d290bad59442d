/*
 * Applies a project document to the game's settings in a scratch process and prints the resulting
 * state as JSON. The document comes from a file or from a request to the back end; both routes
 * meet in CheckDocument, which parses, applies, looks for logged errors and only then reports. The
 * settings are shared state, so a ToolProcess must exist before they are touched and the platform
 * is chosen before the document is applied. Failures travel up as texts, and RunProjectTool turns
 * them into one error line and an exit status.
 */
#include "app/ProjectTool.h"

#include <optional>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "framework/session/KitBackend.h"
#include "framework/session/LUM_Initializer.h"
#include "framework/settings/LUMSettings.h"
#include "mediation/AWSettings.h"
#include "mediation/AWSettingsHelper.h"
#include "mediation/AW_RemoteConfig.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Process.h"
#include "platform/io/Record.h"
#include "platform/io/TemporaryFolder.h"
#include "shared/ProjectReader.h"
#include "shared/SecretMasking.h"

namespace lasso {

namespace {

using quillon::adweave::AW_RemoteConfig;
using quillon::adweave::AWSettings;
using quillon::adweave::AWSettingsHelper;
using quillon::lumen::LUMSettings;
using quillon::shared::Platforms;
using quillon::shared::Project;
using Json = nlohmann::ordered_json;

constexpr double kFetchSeconds = 45;  // the request's own timeouts end it sooner

// What went wrong, for the one line on stderr; empty when nothing did.
using Problem = std::string;

// The game's settings in a process of their own, on a scratch data folder, logging to memory.
class ToolProcess {
public:
    // The sink is in place before the tool changes any setting, so errors logged while a document
    // is applied can be found by FirstError.
    ToolProcess() : process_(engine::ProcessOptions::Quiet(folder_.Path())) {
        capture_ = &process_.GetLog().AddSink<engine::CaptureSink>();
    }

    // The first error line written so far, if any.
    std::optional<std::string> FirstError() const {
        for (const engine::LogLine& line : capture_->Lines()) {
            if (line.level == engine::LogLevel::Error) {
                return line.text;
            }
        }
        return std::nullopt;
    }

private:
    engine::TemporaryFolder folder_{"lasso-project-tool"};  // outlives the process
    engine::Process process_;
    // Not owned: it points at the sink that AddSink created in the process's log.
    engine::CaptureSink* capture_ = nullptr;
};

// A value without a name is reported as its number, so an unknown value from a document still
// shows up instead of as an empty text.
template <class E>
Json NameOrNumber(E value) {
    std::string_view name = engine::ToString(value);
    return name.empty() ? Json(static_cast<int>(value)) : Json(name);
}

// What the command line names; empty options were not given.
struct Command {
    std::string file;
    std::string platform;
    std::string backend;
    std::string caBundle;
};

// The project tool's command line: `check FILE` and `fetch`, with their options.
struct ProjectCommandLine {
    // The options registered below write straight into `command`, so this object has to stay where
    // it is until parsing is over.
    CLI::App app{
        "Reads a project document with the game's own reader and prints, as JSON, what "
        "the game would apply.",
        "lasso-ranch project"};
    Command command;
    CLI::App* check = nullptr;
    CLI::App* fetch = nullptr;

    ProjectCommandLine() {
        // Exactly one verb is required, which lets RunProjectTool take "not check" to mean fetch.
        app.require_subcommand(1);
        check = app.add_subcommand("check", "reads a project document and prints what applies");
        check->add_option("FILE", command.file, "the project document")->required();
        AddPlatform(*check);
        fetch =
            app.add_subcommand("fetch", "sends the game's project request and checks the answer");
        fetch->add_option("--backend", command.backend, "the back end's base address");
        AddPlatform(*fetch);
        fetch->add_option("--ca-bundle", command.caBundle, "certificates to verify the back end");
    }

    // Both verbs store into the same field, which cannot clash because only one of them is
    // accepted per run.
    void AddPlatform(CLI::App& verb) {
        verb.add_option("--platform", command.platform, "Google, Apple, Amazon or UDP");
    }
};

// Without the option the platform already in the settings stays. An unknown name is refused before
// anything is changed.
Problem SelectPlatform(const Command& command) {
    if (command.platform.empty()) {
        return "";
    }
    std::optional<Platforms> platform = engine::ParseEnum<Platforms>(command.platform);
    if (!platform) {
        return fmt::format("--platform needs Google, Apple, Amazon or UDP, not \"{0}\"",
                           command.platform);
    }
    LUMSettings::Instance().Platform = *platform;
    return "";
}

// Applies the document the way the start-up and the mediation start-up do.
void Apply(const Project& project) {
    // ProjectConfig must be present by now; placements and campaigns may be absent.
    const auto& config = *project.ProjectConfig;
    LUMSettings::OverrideProjectSettings(config.IsTestAdsEnabled, config.IsShowAdsEnabled,
                                         config.IsShowCrossPromoEnabled, config.IsLogsEnabled);
    // An absent or empty list does not clear the placements: the override is skipped and the
    // settings keep the ones they had.
    if (project.AdPlacements && !project.AdPlacements->empty()) {
        LUMSettings::OverridePlacements(
            quillon::lumen::LUM_Initializer::KitPlacements(*project.AdPlacements));
    }
    AWSettings::SetProjectData(project);
    // Looked at after SetProjectData, so the switch is read with the document's data already
    // handed over. Missing settings are passed over here and reported by CheckDocument.
    if (AWSettings* settings = AWSettings::Instance();
        settings != nullptr && settings->RemoteConfig()) {
        engine::GameObject::Create("AdWeave").AddComponent<AW_RemoteConfig>();
    }
    AWSettingsHelper::OverrideProjectData(project.ProjectConfig);
    AWSettingsHelper::SetMediationData(project.AdConfigs);
    if (project.CampaignsData) {
        AWSettingsHelper::SetCampaigns(*project.CampaignsData);
    }
}

Json Switches() {
    const LUMSettings& kit = LUMSettings::Instance();
    return {{"EnableTestAds", kit.EnableTestAds},
            {"EnableAdvertisements", kit.EnableAdvertisements},
            {"EnableCrossPromo", kit.EnableCrossPromo},
            {"EnableLogs", kit.EnableLogs}};
}

Json Placements() {
    Json rows = Json::array();
    for (const auto& placement : LUMSettings::Instance().AdPlacement) {
        rows.push_back({{"PlacementName", NameOrNumber(placement.PlacementName)},
                        {"Use", placement.Use},
                        {"PlacementNetwork", NameOrNumber(placement.PlacementNetwork)}});
    }
    return rows;
}

// Uses the converter that record fields use, so values are printed in the form a record would give
// them.
template <class T>
Json ToJson(const T& value) {
    return engine::ValueConverter<T>::Write(value);
}

// Every platform's identifier slots; absent slots are null.
Json Identifiers(const AWSettings& settings) {
    // The generic parameters let one lambda serve all three platforms, whose slots then carry the
    // same keys in the report.
    const auto slots = [](const auto& levelPlay, const auto& adMob, const auto& analytics) {
        return Json{{"LevelPlay", ToJson(levelPlay)},
                    {"AdMob", ToJson(adMob)},
                    {"GameAnalytics", ToJson(analytics)}};
    };
    return {{"Google", slots(settings.LevelPlayAdUnits_Google(), settings.AdmobIDs_Google(),
                             settings.GameAnalyticsIDs_Google())},
            {"Apple", slots(settings.LevelPlayAdUnits_Apple(), settings.AdmobIDs_Apple(),
                            settings.GameAnalyticsIDs_Apple())},
            {"Amazon", slots(settings.LevelPlayAdUnits_Amazon(), settings.AdmobIDs_Amazon(),
                             settings.GameAnalyticsIDs_Amazon())}};
}

// Reads the settings as they stand after Apply rather than the document, so it also shows values
// the document left alone. Identifiers pass through MaskSecrets before they enter the report, and
// a new entry holding keys or ids needs the same step.
Json Report(const AWSettings& settings) {
    Json priority = Json::array();
    for (auto network : settings.NetworkPriority()) {
        priority.push_back(NameOrNumber(network));
    }
    return {{"Platform", NameOrNumber(LUMSettings::GetPlatform())},
            {"Switches", Switches()},
            {"Placements", Placements()},
            {"NetworkPriority", priority},
            {"BannerSize", NameOrNumber(settings.BannerSize())},
            {"BannerPosition", NameOrNumber(AWSettings::BannerPosition())},
            {"MRECPosition", NameOrNumber(AWSettings::MRECPosition())},
            {"RemoteConfig", engine::WriteRecord(AW_RemoteConfig::CurrentData())},
            {"Identifiers", quillon::shared::MaskSecrets(Identifiers(settings))},
            {"Campaigns", ToJson(AWSettingsHelper::Campaigns())}};
}

// Reads, applies and reports the document in `text`; `source` names it in a problem.
Problem CheckDocument(const ToolProcess& tool, const std::string& source, std::string_view text,
                      std::ostream& out) {
    // A document that does not parse is refused before any setting changes.
    quillon::shared::Parsed<Project> project = quillon::shared::ParseProject(text);
    if (!project) {
        return fmt::format("{0}: {1}", source, project.error);
    }
    Apply(*project.value);
    // The steps in Apply return nothing, so the log is the only place their errors show. It covers
    // the whole life of the tool's process: an error logged earlier, such as during
    // OverrideSharedData, fails the document as well.
    if (std::optional<std::string> error = tool.FirstError()) {
        return fmt::format("{0}: {1}", source, *error);
    }
    AWSettings* settings = AWSettings::Instance();
    if (settings == nullptr) {
        return "the packaged mediation settings are missing";
    }
    // Printed last, so a failed check writes no partial report to `out`.
    out << engine::DumpJson(Report(*settings), 2) << '\n';
    return "";
}

Problem Check(const Command& command, std::ostream& out) {
    Problem problem;
    // Read before the process is made, so a wrong path costs no scratch folder.
    std::optional<std::string> text = ReadInputFile(command.file, problem);
    if (!text) {
        return problem;
    }
    ToolProcess tool;
    if (problem = SelectPlatform(command); !problem.empty()) {
        return problem;
    }
    LUMSettings::OverrideSharedData();
    return CheckDocument(tool, command.file, *text, out);
}

Problem Fetch(const Command& command, std::ostream& out) {
    ToolProcess tool;
    if (Problem problem = SelectPlatform(command); !problem.empty()) {
        return problem;
    }
    if (!command.backend.empty()) {
        // Goes into the settings ahead of OverrideSharedData and the identity taken below; set any
        // later, it would come after both had run.
        LUMSettings::Instance().BackendURL = command.backend;
    }
    LUMSettings::OverrideSharedData();
    quillon::shared::BackendIdentity identity = quillon::lumen::KitBackendIdentity();
    // -1 marks a project id that was never set, and stopping here keeps a request without a real
    // id from going out.
    if (identity.projectId == -1) {
        return "the packaged settings name no project id (-1): no request is sent";
    }
    auto request = quillon::shared::MakeProjectRequest(identity);
    if (!command.caBundle.empty()) {
        request->SetCaBundle(command.caBundle);
    }
    request->Send();
    // Blocks for at most kFetchSeconds. A request still unfinished by then is not a Success
    // either, so it takes the failure path below.
    request->Wait(kFetchSeconds);
    if (request->Result() != engine::WebRequestResult::Success) {
        return fmt::format("project request failed ({0}): {1}", engine::ToString(request->Result()),
                           request->Error());
    }
    // The URL takes the place of the file name in any problem with the answer.
    return CheckDocument(tool, request->Url(), request->Text(), out);
}

}  // namespace

// Kept by hand apart from the options ProjectCommandLine registers, so a changed option has to be
// changed in both places.
std::string_view ProjectToolUsage() {
    return "  lasso-ranch project check FILE [--platform NAME]\n"
           "      reads a project document and prints, as JSON, what the game would apply\n"
           "  lasso-ranch project fetch [--backend URL] [--platform NAME] [--ca-bundle FILE]\n"
           "      sends the game's project request and checks the answer the same way\n";
}

// Returns 0 for a printed report or for help, and kCommandFailed for a bad command line or any
// problem.
int RunProjectTool(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    ProjectCommandLine line;
    // A status here means help was printed or the line was refused, so no verb runs.
    if (const std::optional<int> status =
            ParseCommandLine(line.app, args, "lasso-ranch project", out, err)) {
        return *status;
    }
    Problem problem;
    try {  // the tool's process and scratch folder throw when they cannot be made
        problem = line.check->parsed() ? Check(line.command, out) : Fetch(line.command, out);
    } catch (const std::exception& e) {
        // Folded into the same text as ordinary problems, so a thrown error also ends as one line
        // with the failure status.
        problem = e.what();
    }
    if (!problem.empty()) {
        err << "lasso-ranch project: " << problem << '\n';
        return kCommandFailed;
    }
    return 0;
}

}  // namespace lasso
