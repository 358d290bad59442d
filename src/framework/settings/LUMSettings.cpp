/*
 * Keeps one settings record per process and answers questions about it by platform or placement.
 * Lookups go through Instance, so they see overrides made at run time. OverrideSharedData copies
 * values outward to the shared and mediation settings, which hold their own copies; after a direct
 * change to a copied field, that call is needed before they see it.
 */
#include "framework/settings/LUMSettings.h"

#include <algorithm>

#include <fmt/format.h>

#include "mediation/AWSettings.h"
#include "platform/engine/Process.h"
#include "platform/io/Text.h"
#include "platform/ui/SpriteArt.h"
#include "shared/PackagedRecord.h"
#include "shared/SharedUtils.h"

namespace quillon::lumen {
namespace {

using shared::Platforms;

// Empty until the first access, which is how Instance knows that it still has to load.
struct LUMSettingsState {
    std::optional<LUMSettings> record;
};

constexpr std::string_view kBrandLogoFolder = "QuillonGames/BrandLogo/";
// The brand answered for a platform outside the enumeration.
constexpr auto kUnknownPlatformBrand = static_cast<shared::Brands>(3);

}  // namespace

LUMSettings& LUMSettings::Instance() {
    auto& state = engine::Process::Current().State<LUMSettingsState>();
    if (!state.record) {
        state.record = shared::LoadPackagedRecord<LUMSettings>(
            SettingsConstants::LUMSettingsResource, shared::SharedUtils::MessageSource::LUM);
    }
    // If the packaged record cannot be loaded, a default one takes its place, so callers still get
    // a valid reference and later calls do not try the load again.
    if (!state.record) {
        state.record.emplace();
    }
    return *state.record;
}

// Returns the address of the optional to keep two cases apart: null means a platform outside the
// switch, while a pointer to an empty optional means a known platform without data.
std::optional<ProjectInfo>* LUMSettings::ProjectInfoSlot(Platforms platform) {
    switch (platform) {
        case Platforms::Google:
            return &ProjectData_Google;
        case Platforms::Apple:
            return &ProjectData_Apple;
        case Platforms::Amazon:
            return &ProjectData_Amazon;
        case Platforms::UDP:
            return &ProjectData_UDP;
    }
    return nullptr;
}

ProjectInfo LUMSettings::GetProjectInfoExplicit(Platforms platform) {
    const std::optional<ProjectInfo>* slot = Instance().ProjectInfoSlot(platform);
    // Here both cases give a default ProjectInfo; a caller that must tell them apart has to ask
    // ProjectInfoSlot, as GetBrandExplicit does.
    return slot != nullptr && *slot ? **slot : ProjectInfo{};
}

shared::Brands LUMSettings::GetBrandExplicit(Platforms platform) {
    if (Instance().ProjectInfoSlot(platform) == nullptr) {
        return kUnknownPlatformBrand;
    }
    return GetProjectInfoExplicit(platform).Brand;
}

// Version 1.2 with build code 7 gives "1.2_7"; without a version the result is "_7".
std::string LUMSettings::GetProjectVersionAndBundle(Platforms platform) {
    const ProjectInfo info = GetProjectInfoExplicit(platform);
    return fmt::format("{0}_{1}", info.Version.value_or(""), info.BuildCode);
}

// Gives no value when the brand has no name or when no sprite art is found for the path. The brand
// is lower-cased before the lookup, so art must be registered under the lower-case name.
std::optional<std::string> LUMSettings::GetBrandLogo() {
    const std::string_view brand = engine::ToString(GetBrand());
    if (brand.empty()) {
        return std::nullopt;
    }
    std::string path = std::string(kBrandLogoFolder) + engine::ToLowerAscii(brand);
    if (engine::SpriteArtPath(path).empty()) {
        return std::nullopt;
    }
    return path;
}

// No value can mean an unset address for the platform or a platform outside the enumeration.
std::optional<std::string> LUMSettings::GetRateUsURL() {
    const LUMSettings& settings = Instance();
    switch (settings.Platform) {
        case Platforms::Google:
            return settings.RateUs_Google;
        case Platforms::Apple:
            return settings.RateUs_Apple;
        case Platforms::Amazon:
            return settings.RateUs_Amazon;
        case Platforms::UDP:
            return "UPD RateUs";
    }
    return std::nullopt;
}

std::optional<std::string> LUMSettings::GetMoreGamesURL() {
    const LUMSettings& settings = Instance();
    switch (settings.Platform) {
        case Platforms::Google:
            return settings.MoreGames_Google;
        case Platforms::Apple:
            return settings.MoreGames_Apple;
        case Platforms::Amazon:
            return settings.MoreGames_Amazon;
        // Listed although it has no address: with every platform named and no default label,
        // compilers can warn when a new one is not handled.
        case Platforms::UDP:
            break;
    }
    return std::nullopt;
}

// Returns a copy of the first match, so a later duplicate is never seen and changing the result
// does not alter the record.
std::optional<AdPlacements> LUMSettings::GetPlacementByName(shared::PlacementNames placementName) {
    const auto& placements = Instance().AdPlacement;
    const auto found = std::ranges::find(placements, placementName, &AdPlacements::PlacementName);
    return found != placements.end() ? std::optional(*found) : std::nullopt;
}

void LUMSettings::OverrideProjectSettings(bool enableTestAds, bool enableAdvertismenets,
                                          bool enableCrosspromo, bool enableLogs) {
    LUMSettings& settings = Instance();
    settings.EnableTestAds = enableTestAds;
    settings.EnableAdvertisements = enableAdvertismenets;
    settings.EnableCrossPromo = enableCrosspromo;
    settings.EnableLogs = enableLogs;
    OverrideSharedData();
}

// Replaces the list instead of merging, so a placement absent from the new one is no longer found
// by name. OverrideSharedData does not copy placements and need not follow.
void LUMSettings::OverridePlacements(std::vector<AdPlacements> placements) {
    Instance().AdPlacement = std::move(placements);
}

void LUMSettings::OverrideSharedData() {
    const LUMSettings& settings = Instance();
    const ProjectInfo info = GetProjectInfo();

    shared::SharedSettings& common = shared::SharedUtils::Settings();
    common.ProjectID = settings.ProjectID;
    common.Signature = settings.UserSignature.value_or("");
    common.EnableLogs = settings.EnableLogs;
    common.TestAds = settings.EnableTestAds;
    common.EnableAdvertisements = settings.EnableAdvertisements;
    common.Brand = info.Brand;
    common.GameOrientation = settings.ProjectOrientation;
    // The shared settings see UDP as Google, while the mediation settings below receive the
    // platform unchanged.
    common.Platform = settings.Platform == Platforms::UDP ? Platforms::Google : settings.Platform;
    common.Category = info.Category;

    adweave::AWSettings::SetPlatform(settings.Platform);
    adweave::AWSettings::SetLogs(settings.EnableLogs);
    adweave::AWSettings::SetBrand(static_cast<int32_t>(info.Brand));
}

// Drops the held icon and video only; switches and placements stay as they are.
void LUMSettings::ResetAdvertisementsData() {
    LUMSettings& settings = Instance();
    settings.Icon.reset();
    settings.SpotlightVideo.reset();
}

}  // namespace quillon::lumen
