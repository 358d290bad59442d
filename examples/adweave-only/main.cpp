// AdWeave without the Lumen framework: the mediation layer on the sandbox ad networks, headless
// on the virtual clock. It shows an interstitial (closed with its close button) and a rewarded
// video (closed by its own timer), prints every event of the event hub as it arrives, and exits
// 0 once both were shown and closed; 1 when an awaited event does not come in time, 2 for an
// unusable command line.
//
// Usage: adweave-only [--assets DIR] [--data-dir DIR] [--log]
//   --assets DIR    the kit's packaged assets (default: the installed ones)
//   --data-dir DIR  keep the run's files in DIR (default: a temporary folder, removed at exit);
//                   a sandbox-ads.json there scripts the sandbox networks
//   --log           also write the kit's log to the console

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "mediation/AWSettings.h"
#include "mediation/AdLoaderTemplate.h"
#include "mediation/AdWeave.h"
#include "mediation/AdWeaveEvents.h"
#include "networks/RegisterSandboxNetworks.h"
#include "platform/engine/Process.h"
#include "platform/engine/Time.h"
#include "platform/io/TemporaryFolder.h"
#include "platform/ui/UiDriver.h"
#include "shared/ProjectRecords.h"
#include "shared/SharedUtils.h"

namespace {

using quillon::adweave::AdEventType;
using quillon::adweave::AdMessage;
using quillon::adweave::AdType;
using quillon::adweave::AdWeave;
using quillon::adweave::AdWeaveEvents;
using quillon::shared::Networks;
using quillon::shared::PlacementNames;

// Seconds of the virtual clock each awaited step may take (the sandbox answers within seconds).
constexpr double kStepSeconds = 60;

struct Options {
    std::filesystem::path assetsDir = LASSOKIT_ASSETS_DIR;
    std::filesystem::path dataDir;  // empty: a temporary folder
    bool log = false;
};

std::optional<Options> ReadCommandLine(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        const bool hasValue = i + 1 < argc;
        if (word == "--assets" && hasValue) {
            options.assetsDir = argv[++i];
        } else if (word == "--data-dir" && hasValue) {
            options.dataDir = argv[++i];
        } else if (word == "--log") {
            options.log = true;
        } else {
            return std::nullopt;
        }
    }
    return options;
}

// A headless run: virtual clock, the given data folder and assets.
engine::ProcessOptions HeadlessProcess(const Options& options,
                                       const std::filesystem::path& dataDir) {
    engine::ProcessOptions process;
    process.productName = "AdWeave example";
    process.appFolderName = "adweave-only";
    process.dataDir = dataDir;
    process.assetsDir = options.assetsDir;
    process.virtualClock = true;
    process.consoleLog = options.log;
    return process;
}

// The ad events seen so far.
struct SeenEvents {
    std::set<std::pair<AdType, AdEventType>> events;

    bool Saw(AdType adType, AdEventType eventType) const {
        return events.contains({adType, eventType});
    }
};

// One line on the standard output, at once, so that it shows as the event arrives.
void PrintEvent(const std::string& text, const AdMessage& message) {
    const bool hasDetail = message && !message->empty();
    fmt::print("event: {0}{1}{2}\n", text, hasDetail ? ": " : "", hasDetail ? *message : "");
    std::fflush(stdout);
}

// Prints the hub's events, one line each, and notes the ad events in `seen`.
std::vector<engine::Subscription> PrintHubEvents(SeenEvents& seen) {
    std::vector<engine::Subscription> subscriptions;
    subscriptions.push_back(AdWeaveEvents::OnPluginInitializeEvent().Connect(
        [](bool success, const AdMessage& message) {
            PrintEvent(success ? "plugin started" : "plugin failed", message);
        }));
    subscriptions.push_back(AdWeaveEvents::OnNetworkInitializeEvent().Connect(
        [](bool success, Networks network, const AdMessage& message) {
            PrintEvent(fmt::format("network {0} {1}", engine::ToString(network),
                                   success ? "started" : "failed"),
                       message);
        }));
    subscriptions.push_back(AdWeaveEvents::OnAdEvent().Connect(
        [&seen](AdType adType, AdEventType eventType, const AdMessage& message) {
            PrintEvent(
                fmt::format("{0} {1}", engine::ToString(adType), engine::ToString(eventType)),
                message);
            seen.events.insert({adType, eventType});
        }));
    return subscriptions;
}

quillon::shared::AdPlacement AnyNetworkPlacement(PlacementNames name) {
    return {true, std::string(engine::ToString(name)), static_cast<int32_t>(Networks::AUTO)};
}

// The project's ads switch and placements, which a back end's project document would bring:
// an interstitial when a level is complete and a rewarded video for free coins. The formats
// without a placement here (app open, banners) are refused, with a warning in the log.
void SetUpProject() {
    quillon::shared::SharedUtils::Settings().EnableAdvertisements = true;
    quillon::shared::Project project;
    project.AdPlacements = {AnyNetworkPlacement(PlacementNames::LevelComplete),
                            AnyNetworkPlacement(PlacementNames::FreeCoins)};
    quillon::adweave::AWSettings::SetProjectData(project);
}

// Starts the mediation layer on the sandbox networks. Its identifiers and network priority are
// the packaged mediation settings': the one ad configuration names no store platform, so it
// changes none of them, and the layer starts its networks.
void StartMediation() {
    quillon::adweave::RegisterAdWeaveTemplates();
    quillon::adweave::RegisterSandboxNetworks();
    quillon::shared::ProjectConfig config;
    config.IsShowAdsEnabled = true;
    config.IsLogsEnabled = true;
    AdWeave::Instance()->Initialize(config, std::vector<quillon::shared::AdConfig>{{}},
                                    std::vector<quillon::shared::CampaignData>{});
}

// Runs frames until `done` holds; false, with a message, when kStepSeconds pass first.
bool RunUntil(engine::Process& process, const std::function<bool()>& done,
              const std::string& awaited) {
    const double start = engine::Time::unscaledTime();
    while (!done()) {
        if (engine::Time::unscaledTime() - start > kStepSeconds) {
            fmt::print(stderr, "adweave-only: no {0} within {1} seconds\n", awaited, kStepSeconds);
            return false;
        }
        process.Frame();
    }
    return true;
}

bool RunUntilEvent(engine::Process& process, const SeenEvents& seen, AdType adType,
                   AdEventType eventType) {
    return RunUntil(
        process, [&] { return seen.Saw(adType, eventType); },
        fmt::format("{0} {1} event", engine::ToString(adType), engine::ToString(eventType)));
}

// Waits for an ad of the format to load, shows it at the placement and waits until it is shown.
bool ShowAd(engine::Process& process, const SeenEvents& seen, AdType adType,
            PlacementNames placement) {
    AdWeave& adWeave = *AdWeave::Instance();
    if (!RunUntil(
            process, [&] { return adWeave.IsAdAvailableAt(adType, placement); },
            fmt::format("{0} ready to show", engine::ToString(adType)))) {
        return false;
    }
    adWeave.ShowAd(adType, placement);
    return RunUntilEvent(process, seen, adType, AdEventType::AdShown);
}

// A person closes the interstitial with the sandbox ad's close button.
bool ShowAndCloseInterstitial(engine::Process& process, const SeenEvents& seen) {
    if (!ShowAd(process, seen, AdType::Interstitial, PlacementNames::LevelComplete)) {
        return false;
    }
    const engine::UiResult click = engine::UiDriver::Click("SandboxAd/CloseButton");
    if (click != engine::UiResult::Done) {
        fmt::print(stderr, "adweave-only: the close button did not take the click: {0}\n",
                   engine::ToString(click));
        return false;
    }
    return RunUntilEvent(process, seen, AdType::Interstitial, AdEventType::AdClosed);
}

// The rewarded video plays to its end; the sandbox closes it after a few seconds.
bool WatchRewardedVideo(engine::Process& process, const SeenEvents& seen) {
    return ShowAd(process, seen, AdType::RewardedVideo, PlacementNames::FreeCoins) &&
           RunUntilEvent(process, seen, AdType::RewardedVideo, AdEventType::AdClosed);
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = ReadCommandLine(argc, argv);
    if (!options) {
        fmt::print(stderr, "usage: adweave-only [--assets DIR] [--data-dir DIR] [--log]\n");
        return 2;
    }
    std::optional<engine::TemporaryFolder> temporary;
    if (options->dataDir.empty()) {
        temporary.emplace("adweave-only");
    }
    const std::filesystem::path dataDir = temporary ? temporary->Path() : options->dataDir;
    engine::Process process(HeadlessProcess(*options, dataDir));
    SeenEvents seen;
    const std::vector<engine::Subscription> subscriptions = PrintHubEvents(seen);

    SetUpProject();
    StartMediation();
    const bool done = ShowAndCloseInterstitial(process, seen) && WatchRewardedVideo(process, seen);
    return done ? 0 : 1;
}
