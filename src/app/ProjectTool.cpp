#include "app/ProjectTool.h"

#include <optional>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/CommandArgs.h"
#include "framework/KitBackend.h"
#include "framework/LUMSettings.h"
#include "mediation/AWSettings.h"
#include "mediation/AWSettingsHelper.h"
#include "networks/AW_RemoteConfig.h"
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

constexpr int kFailure = 2;
constexpr double kFetchSeconds = 45;  // the request's own timeouts end it sooner
constexpr std::string_view kCheckOptions[] = {"--platform"};
constexpr std::string_view kFetchOptions[] = {"--platform", "--backend", "--ca-bundle"};

// What went wrong, for the one line on stderr; empty when nothing did.
using Problem = std::string;

// The game's settings in a process of their own, on a scratch data folder, logging to memory.
class ToolProcess {
public:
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
    engine::CaptureSink* capture_ = nullptr;
};

template <class E>
Json NameOrNumber(E value) {
    std::string_view name = engine::ToString(value);
    return name.empty() ? Json(static_cast<int>(value)) : Json(name);
}

Problem SelectPlatform(const CommandArgs& args) {
    const std::string* name = args.Option("--platform");
    if (name == nullptr) {
        return "";
    }
    std::optional<Platforms> platform = engine::ParseEnum<Platforms>(*name);
    if (!platform) {
        return fmt::format("--platform needs Google, Apple, Amazon or UDP, not \"{0}\"", *name);
    }
    LUMSettings::Instance().Platform = *platform;
    return "";
}

// The document's placement rows as the kit's placement list, as the start-up converts them.
std::vector<quillon::lumen::AdPlacements> KitPlacements(
    const std::vector<quillon::shared::AdPlacement>& rows) {
    std::vector<quillon::lumen::AdPlacements> placements;
    for (const auto& row : rows) {
        placements.emplace_back(row.IsEnabled,
                                quillon::shared::ParsePlacementName(row.PlacementName.value_or("")),
                                static_cast<quillon::shared::Networks>(row.PlacementNetwork));
    }
    return placements;
}

// Applies the document the way the start-up and the mediation start-up do.
void Apply(const Project& project) {
    const auto& config = *project.ProjectConfig;
    LUMSettings::OverrideProjectSettings(config.IsTestAdsEnabled, config.IsShowAdsEnabled,
                                         config.IsShowCrossPromoEnabled, config.IsLogsEnabled);
    if (project.AdPlacements && !project.AdPlacements->empty()) {
        LUMSettings::OverridePlacements(KitPlacements(*project.AdPlacements));
    }
    AWSettings::SetProjectData(project);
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

template <class T>
Json ToJson(const T& value) {
    return engine::ValueConverter<T>::Write(value);
}

// Every platform's identifier slots; absent slots are null.
Json Identifiers(const AWSettings& settings) {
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
    quillon::shared::Parsed<Project> project = quillon::shared::ParseProject(text);
    if (!project) {
        return fmt::format("{0}: {1}", source, project.error);
    }
    Apply(*project.value);
    if (std::optional<std::string> error = tool.FirstError()) {
        return fmt::format("{0}: {1}", source, *error);
    }
    AWSettings* settings = AWSettings::Instance();
    if (settings == nullptr) {
        return "the packaged mediation settings are missing";
    }
    out << engine::DumpJson(Report(*settings), 2) << '\n';
    return "";
}

Problem Check(std::span<const std::string> words, std::ostream& out) {
    CommandArgs args;
    if (Problem problem = ParseCommandArgs(words, kCheckOptions, args); !problem.empty()) {
        return problem;
    }
    if (args.positional.size() != 1) {
        return "check needs exactly one FILE";
    }
    Problem problem;
    std::optional<std::string> text = ReadInputFile(args.positional[0], problem);
    if (!text) {
        return problem;
    }
    ToolProcess tool;
    if (problem = SelectPlatform(args); !problem.empty()) {
        return problem;
    }
    LUMSettings::OverrideSharedData();
    return CheckDocument(tool, args.positional[0], *text, out);
}

Problem Fetch(std::span<const std::string> words, std::ostream& out) {
    CommandArgs args;
    if (Problem problem = ParseCommandArgs(words, kFetchOptions, args); !problem.empty()) {
        return problem;
    }
    if (!args.positional.empty()) {
        return fmt::format("unexpected argument \"{0}\"", args.positional[0]);
    }
    ToolProcess tool;
    if (Problem problem = SelectPlatform(args); !problem.empty()) {
        return problem;
    }
    if (const std::string* backend = args.Option("--backend"); backend != nullptr) {
        LUMSettings::Instance().BackendURL = *backend;
    }
    LUMSettings::OverrideSharedData();
    quillon::shared::BackendIdentity identity = quillon::lumen::KitBackendIdentity();
    if (identity.projectId == -1) {
        return "the packaged settings name no project id (-1): no request is sent";
    }
    auto request = quillon::shared::MakeProjectRequest(identity);
    if (const std::string* caBundle = args.Option("--ca-bundle"); caBundle != nullptr) {
        request->SetCaBundle(*caBundle);
    }
    request->Send();
    request->Wait(kFetchSeconds);
    if (request->Result() != engine::WebRequestResult::Success) {
        return fmt::format("project request failed ({0}): {1}", engine::ToString(request->Result()),
                           request->Error());
    }
    return CheckDocument(tool, request->Url(), request->Text(), out);
}

}  // namespace

std::string_view ProjectToolUsage() {
    return "  lasso-ranch project check FILE [--platform NAME]\n"
           "      reads a project document and prints, as JSON, what the game would apply\n"
           "  lasso-ranch project fetch [--backend URL] [--platform NAME] [--ca-bundle FILE]\n"
           "      sends the game's project request and checks the answer the same way\n";
}

int RunProjectTool(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    Problem problem;
    try {  // the tool's process and scratch folder throw when they cannot be made
        if (!args.empty() && args[0] == "check") {
            problem = Check(args.subspan(1), out);
        } else if (!args.empty() && args[0] == "fetch") {
            problem = Fetch(args.subspan(1), out);
        } else {
            problem = "expected check or fetch (run lasso-ranch without arguments for usage)";
        }
    } catch (const std::exception& e) {
        problem = e.what();
    }
    if (!problem.empty()) {
        err << "lasso-ranch project: " << problem << '\n';
        return kFailure;
    }
    return 0;
}

}  // namespace lasso
