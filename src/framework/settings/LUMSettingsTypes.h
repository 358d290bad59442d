/*
 * Defines the value types that the settings record is built from, along with the text forms of
 * their enumerations. Each record lists its members in Fields(), pairing a text key with a member
 * pointer, so generic record code can walk it without knowing the type. Each enumeration declared
 * here has an EnumNames specialization at the end that pairs its values with names. A new member
 * or enumerator therefore needs a second entry in the matching list, or code that works from those
 * lists will not see it.
 */
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "platform/io/EnumNames.h"
#include "platform/io/Record.h"
#include "shared/ProjectEnums.h"
#include "shared/SharedTypes.h"

namespace quillon::lumen {

// The numbers are written out so that reordering the lines cannot change a value.
enum class CampaignType : int32_t {
    LocalCampaign = 0,
    BrandCampaign = 1,
    CategoryCampaign = 2,
    UniversalCampaign = 3,
};
// Decides how much BuildPrechecks asks for: TESTING needs name, version and build code of the
// current platform, while PRODUCTION also needs a project ID other than -1, an Apple ID and at
// least one ad placement.
enum class Stage : int32_t { TESTING = 0, PRODUCTION = 1 };
enum class BuildLocations : int32_t { REMOTE = 0, LOCAL = 1 };
enum class BuildTypes : int32_t { AppBundle = 0, APK = 1 };

// The project's identity on one store.
struct ProjectInfo {
    std::optional<std::string> ProjectName;
    shared::Brands Brand = shared::Brands::Quillon;
    shared::ProjectCategory Category = shared::ProjectCategory::Action;
    std::optional<std::string> BundleIdentifier;
    std::optional<std::string> Version;
    // 0 means that no build code has been entered; BuildPrechecks refuses it.
    int32_t BuildCode = 0;

    // Has to be declared, because the constructor below suppresses the implicit one.
    ProjectInfo() = default;
    // Version and BuildCode are not parameters and keep their defaults, so assigning the result
    // over an existing info drops both.
    ProjectInfo(std::optional<std::string> projectName, shared::Brands brand,
                shared::ProjectCategory category, std::optional<std::string> bundleIdentifier)
        : ProjectName(std::move(projectName)),
          Brand(brand),
          Category(category),
          BundleIdentifier(std::move(bundleIdentifier)) {}

    // Compares all six members: infos that differ only in build code, say 4 and 5, are unequal,
    // and an absent version differs from an empty one.
    bool operator==(const ProjectInfo&) const = default;
    static constexpr auto Fields() {
        using T = ProjectInfo;
        // The keys are separate string literals, so renaming a member does not rename its key.
        return std::make_tuple(
            engine::Field("ProjectName", &T::ProjectName), engine::Field("Brand", &T::Brand),
            engine::Field("Category", &T::Category),
            engine::Field("BundleIdentifier", &T::BundleIdentifier),
            engine::Field("Version", &T::Version), engine::Field("BuildCode", &T::BuildCode));
    }
};

// One ad placement of the game.
struct AdPlacements {
    // Off until switched on. A lookup by name also returns placements that are off, so the caller
    // has to test this.
    bool Use = false;
    shared::PlacementNames PlacementName = shared::PlacementNames::MainMenu;
    shared::Networks PlacementNetwork = shared::Networks::ADMOB;

    AdPlacements() = default;
    AdPlacements(bool use, shared::PlacementNames placementName, shared::Networks network)
        : Use(use), PlacementName(placementName), PlacementNetwork(network) {}

    // Use takes part too, so the same placement switched on and switched off compares unequal.
    bool operator==(const AdPlacements&) const = default;
    static constexpr auto Fields() {
        using T = AdPlacements;
        return std::make_tuple(engine::Field("Use", &T::Use),
                               engine::Field("PlacementName", &T::PlacementName),
                               engine::Field("PlacementNetwork", &T::PlacementNetwork));
    }
};

// Shapes in which the authoring tools hold back-end data; the game never fills them.
struct ProjectData {
    // Platform, brand and category are plain text in this record, unlike the enumerations in
    // ProjectInfo, so moving data between the two needs a conversion.
    int32_t Id = 0;
    std::optional<std::string> Platform;
    std::optional<std::string> Name;
    std::optional<std::string> Brand;
    std::optional<std::string> Category;
    std::optional<std::string> BundleId;
    std::optional<std::string> AppleId;
    std::optional<std::string> Version;
    std::optional<std::string> AccountURL;

    static constexpr auto Fields() {
        using T = ProjectData;
        return std::make_tuple(
            engine::Field("Id", &T::Id), engine::Field("Platform", &T::Platform),
            engine::Field("Name", &T::Name), engine::Field("Brand", &T::Brand),
            engine::Field("Category", &T::Category), engine::Field("BundleId", &T::BundleId),
            engine::Field("AppleId", &T::AppleId), engine::Field("Version", &T::Version),
            engine::Field("AccountURL", &T::AccountURL));
    }
};

struct MoreFunURL {
    std::optional<std::string> Platform;
    std::optional<std::string> Link;

    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("Platform", &MoreFunURL::Platform),
                               engine::Field("Link", &MoreFunURL::Link));
    }
};

struct SocialMediaURL {
    std::optional<std::string> SMName;
    std::optional<std::string> Link;

    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("SMName", &SocialMediaURL::SMName),
                               engine::Field("Link", &SocialMediaURL::Link));
    }
};

// The first three join to "Resources/QuillonGames/Lumen/LUMSettings.asset". The run-time path is
// the same location without the leading "Resources/" and the extension, so a change of folder or
// name has to be made in both.
struct SettingsConstants {
    static constexpr std::string_view LUMSettingsAssetName = "LUMSettings";
    static constexpr std::string_view LUMSettingsPath = "Resources/QuillonGames/Lumen";
    static constexpr std::string_view LUMSettingsAssetExtension = ".asset";
    // Where the packaged record is loaded from at run time.
    static constexpr std::string_view LUMSettingsResource = "QuillonGames/Lumen/LUMSettings";
};

}  // namespace quillon::lumen

namespace engine {

// The specialization must be visible before its first use, which is why it sits in the same header
// as the enumeration. The array size is explicit: a fifth pair does not compile until the 4 is
// raised, and raising it alone leaves a zero value with an empty name.
template <>
struct EnumNames<quillon::lumen::CampaignType> {
    using E = quillon::lumen::CampaignType;
    static constexpr std::array<std::pair<E, std::string_view>, 4> names{{
        {E::LocalCampaign, "LocalCampaign"},
        {E::BrandCampaign, "BrandCampaign"},
        {E::CategoryCampaign, "CategoryCampaign"},
        {E::UniversalCampaign, "UniversalCampaign"},
    }};
};

template <>
struct EnumNames<quillon::lumen::Stage> {
    using E = quillon::lumen::Stage;
    static constexpr std::array<std::pair<E, std::string_view>, 2> names{
        {{E::TESTING, "TESTING"}, {E::PRODUCTION, "PRODUCTION"}}};
};

template <>
struct EnumNames<quillon::lumen::BuildLocations> {
    using E = quillon::lumen::BuildLocations;
    static constexpr std::array<std::pair<E, std::string_view>, 2> names{
        {{E::REMOTE, "REMOTE"}, {E::LOCAL, "LOCAL"}}};
};

template <>
struct EnumNames<quillon::lumen::BuildTypes> {
    using E = quillon::lumen::BuildTypes;
    static constexpr std::array<std::pair<E, std::string_view>, 2> names{
        {{E::AppBundle, "AppBundle"}, {E::APK, "APK"}}};
};

}  // namespace engine
