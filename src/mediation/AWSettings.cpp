/*
 * Holds one settings record in process state and answers static reads from it. Instance() loads
 * the packaged record on first need, SetInstance() swaps it, and View() falls back to defaults, so
 * readers get values even when loading gave nothing. The identifier getters pick the slot matching
 * the record's platform, and the placement lookup searches the project document kept by
 * SetProjectData().
 */
#include "mediation/AWSettings.h"

#include <algorithm>

#include "mediation/PlatformFields.h"
#include "platform/engine/Process.h"
#include "platform/io/Text.h"
#include "shared/PackagedRecord.h"
#include "shared/SharedUtils.h"

namespace quillon::adweave {
namespace {

using shared::SharedUtils;

struct AWSettingsState {
    std::optional<AWSettings> record;
    bool packageTried = false;  // the packaged record is looked for once until SetInstance
};

AWSettingsState& State() {
    return engine::Process::Current().State<AWSettingsState>();
}

void LogError(std::string_view message) {
    SharedUtils::Log(message, SharedUtils::MessageSource::AW, SharedUtils::MessageTypes::Error);
}

template <class T>
std::optional<T> FieldValue(const std::optional<T>* field) {
    // A platform without a slot (null pointer) and a slot left unset both come out as nullopt.
    return field != nullptr ? *field : std::nullopt;
}

}  // namespace

AWSettings* AWSettings::Instance() {
    AWSettingsState& state = State();
    if (!state.record && !state.packageTried) {
        // Set before loading, so a load that yields nothing isn't repeated at every read.
        state.packageTried = true;
        state.record = shared::LoadPackagedRecord<AWSettings>(AWSettingsResource,
                                                              SharedUtils::MessageSource::AW);
    }
    return state.record ? &*state.record : nullptr;
}

void AWSettings::SetInstance(std::optional<AWSettings> settings) {
    AWSettingsState& state = State();
    state.record = std::move(settings);
    state.packageTried = false;
}

const AWSettings& AWSettings::View() {
    // One shared constant object, so references that accessors return into it stay valid.
    static const AWSettings defaults;
    const AWSettings* settings = Instance();
    return settings != nullptr ? *settings : defaults;
}

std::optional<LevelPlayIDs> AWSettings::GetLevelPlayIDs() {
    const AWSettings& s = View();
    // PlatformField takes the slots as Google, Apple, Amazon, not in the order the class declares
    // them; they share one type, so a swap would compile.
    return FieldValue(PlatformField(s.platform, s.levelPlayIDs_Google, s.levelPlayIDs_Apple,
                                    s.levelPlayIDs_Amazon));
}

std::optional<AdMobIDs> AWSettings::GetAdMobIds() {
    const AWSettings& s = View();
    return FieldValue(
        PlatformField(s.platform, s.admobIDs_Google, s.admobIDs_Apple, s.admobIDs_Amazon));
}

bool AWSettings::IsAdvertisementsEnabled() {
    return shared::SharedUtils::Settings().EnableAdvertisements;
}

void AWSettings::SetProjectData(std::optional<shared::Project> project) {
    if (!project) {
        LogError("Project data is null. Please provide a valid project data.");
        return;
    }
    Write(&AWSettings::projectData, std::move(project));
}

std::optional<shared::AdPlacement> AWSettings::GetPlacementDataByName(
    shared::PlacementNames placementName) {
    // Uses Instance() rather than View(), so a missing record is logged instead of being searched
    // as defaults.
    const AWSettings* settings = Instance();
    if (settings == nullptr) {
        LogError("AWSettings instance is null!");
        return std::nullopt;
    }
    if (!settings->projectData) {
        LogError("Project data is null!");
        return std::nullopt;
    }
    const auto& placements = settings->projectData->AdPlacements;
    if (!placements || placements->empty()) {
        LogError("Ad placements data is null or empty!");
        return std::nullopt;
    }
    const std::string_view wanted = engine::ToString(placementName);
    const auto found = std::ranges::find_if(*placements, [&](const shared::AdPlacement& row) {
        // Rows without a name are passed over.
        return row.PlacementName && engine::EqualsIgnoringAsciiCase(*row.PlacementName, wanted);
    });
    // A copy of the row; no match gives nullopt without a log line, unlike the failures above.
    return found != placements->end() ? std::optional(*found) : std::nullopt;
}

}  // namespace quillon::adweave
