/*
 * Loads the ad sandbox's settings from the data folder into per-process state and looks up an ad
 * unit's load script. A read failure is only logged, so callers get a config either way.
 */
#include "platform/sdk/SandboxAds.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/engine/Log.h"
#include "platform/engine/Process.h"
#include "platform/services/RecordFile.h"

namespace engine::sdk {

namespace {

struct AdsSandboxSlot {
    AdsSandbox config;

    AdsSandboxSlot() {
        std::string error;
        if (!services::ReadRecordFile(Process::Current().DataFolder() / kSandboxAdsFile, config,
                                      error)) {
            LogError(fmt::format("{0} unreadable, the sandbox keeps its defaults: {1}",
                                 kSandboxAdsFile, error));
        }
    }
};

}  // namespace

AdsSandbox& AdsConfig() {
    return Process::Current().State<AdsSandboxSlot>().config;
}

UnitScript ScriptOf(const std::vector<UnitScript>& units, const std::string& unit) {
    // Two passes put an exact entry ahead of the catch-all wherever each stands in the list; among
    // duplicates the first wins.
    for (const std::string_view wanted : {std::string_view(unit), std::string_view()}) {
        const auto found =
            std::ranges::find_if(units, [&](const UnitScript& s) { return s.unit == wanted; });
        if (found != units.end()) {
            return *found;
        }
    }
    return UnitScript{};
}

}  // namespace engine::sdk
