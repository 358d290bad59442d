/*
 * Describes JSON documents as plain structs whose static Fields() pairs each key with a member
 * pointer, the table the engine's record functions work from. Project is the root and nests the
 * other settings records as optionals and optional lists. Two texts inside ConfigData are JSON in
 * their own right and need a second parse through ProjectReader. RemoteData is the exception to
 * the zero defaults: its members start at usable values.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/io/Record.h"

// The project document the back end serves, and the back end's reply bodies. A fresh record holds
// false, 0 and absent (nullopt) everywhere, so an absent key and an empty value stay apart.
namespace quillon::shared {

using OptionalText = std::optional<std::string>;

// Project-wide switches. ParseProject refuses a document in which this record is absent, so code
// holding a successfully parsed Project can rely on it being there.
struct ProjectConfig {
    bool IsTestAdsEnabled = false;
    bool IsShowAdsEnabled = false;
    bool IsShowCrossPromoEnabled = false;
    bool IsLogsEnabled = false;
    bool IsUniversalCampaignPoolActive = false;
    int32_t CampaignTypeToRunInProject = 0;

    // The defaulted comparison picks up a new member by itself, but Fields() does not: a member
    // left out of that tuple is compared yet has no JSON key.
    bool operator==(const ProjectConfig&) const = default;
    static constexpr auto Fields() {
        using T = ProjectConfig;
        // The quoted text is the key in the document and the pointer is the C++ side. Renaming a
        // member leaves the format alone, while changing the text changes which key is used.
        return std::make_tuple(
            engine::Field("IsTestAdsEnabled", &T::IsTestAdsEnabled),
            engine::Field("IsShowAdsEnabled", &T::IsShowAdsEnabled),
            engine::Field("IsShowCrossPromoEnabled", &T::IsShowCrossPromoEnabled),
            engine::Field("IsLogsEnabled", &T::IsLogsEnabled),
            engine::Field("IsUniversalCampaignPoolActive", &T::IsUniversalCampaignPoolActive),
            engine::Field("CampaignTypeToRunInProject", &T::CampaignTypeToRunInProject));
    }
};

struct AdPlacement {
    bool IsEnabled = false;
    OptionalText PlacementName;    // a PlacementNames name
    // Held as a plain integer, so the record itself does not reject a number that no Networks
    // value has; the check belongs where it is converted.
    int32_t PlacementNetwork = 0;  // a Networks number; 10 is AUTO

    bool operator==(const AdPlacement&) const = default;
    static constexpr auto Fields() {
        using T = AdPlacement;
        return std::make_tuple(engine::Field("IsEnabled", &T::IsEnabled),
                               engine::Field("PlacementName", &T::PlacementName),
                               engine::Field("PlacementNetwork", &T::PlacementNetwork));
    }
};

// Mediation settings of one store platform.
struct ConfigData {
    float AdTimer = 0;
    // Reading the project only checks that this is text. Its content is checked when it goes
    // through ParseNetworkPriority, so a project can parse well and still carry a list that is
    // refused there.
    OptionalText NetworkPriority;  // JSON text: an array of Networks numbers or names
    int32_t BannerSize = 0;        // a BannerSizes value
    int32_t BannerPosition = 0;    // a BannerPositions value
    int32_t MRECPosition = 0;      // counted from 0, unlike MRECPositions
    // ParseRemoteConfig takes a string_view, so test this optional before passing its text on;
    // without a text, a fresh RemoteData supplies the defaults.
    OptionalText RemoteConfig;     // JSON text of a RemoteData object

    bool operator==(const ConfigData&) const = default;
    static constexpr auto Fields() {
        using T = ConfigData;
        return std::make_tuple(engine::Field("AdTimer", &T::AdTimer),
                               engine::Field("NetworkPriority", &T::NetworkPriority),
                               engine::Field("BannerSize", &T::BannerSize),
                               engine::Field("BannerPosition", &T::BannerPosition),
                               engine::Field("MRECPosition", &T::MRECPosition),
                               engine::Field("RemoteConfig", &T::RemoteConfig));
    }
};

// Identifiers of the networks and services of one platform; opaque text.
struct AdIds {
    // Each id is optional by itself, so a platform may carry ids for some networks only.
    // SharedUtils::IsStringValid treats an absent id and an empty one alike, as not usable.
    OptionalText ISKey;
    OptionalText ISBannerIdPrimary;
    OptionalText ISMrecIdPrimary;
    OptionalText ISInterstitialIdPrimary;
    OptionalText ISRewardedIdPrimary;
    // The secondary ids mirror the four primary ones but stand alone: the record has no fallback
    // from one set to the other.
    OptionalText ISBannerIdSecondary;
    OptionalText ISMrecIdSecondary;
    OptionalText ISInterstitialIdSecondary;
    OptionalText ISRewardedIdSecondary;
    OptionalText AdmobAppId;
    OptionalText AdmobAppOpenid;
    OptionalText AdmobBannerId;
    OptionalText AdmobMrecid;
    OptionalText AdmobNativeid;
    OptionalText AdmobInterstitialid;
    OptionalText AdmobRewardedid;
    OptionalText AdmobRewardedInterid;
    OptionalText FacebookAppId;
    OptionalText GAGameKey;
    // Masking finds this value by its JSON key, so a new key text in Fields() needs the same
    // change in kSecretKeys in SecretMasking.cpp, or ProjectLogText would print it.
    OptionalText GASecretKey;  // a secret: never logged
    OptionalText GadsmeAPIKey;
    OptionalText TenjinSDKKey;

    bool operator==(const AdIds&) const = default;
    static constexpr auto Fields() {
        using T = AdIds;
        return std::make_tuple(
            engine::Field("ISKey", &T::ISKey),
            engine::Field("ISBannerIdPrimary", &T::ISBannerIdPrimary),
            engine::Field("ISMrecIdPrimary", &T::ISMrecIdPrimary),
            engine::Field("ISInterstitialIdPrimary", &T::ISInterstitialIdPrimary),
            engine::Field("ISRewardedIdPrimary", &T::ISRewardedIdPrimary),
            engine::Field("ISBannerIdSecondary", &T::ISBannerIdSecondary),
            engine::Field("ISMrecIdSecondary", &T::ISMrecIdSecondary),
            engine::Field("ISInterstitialIdSecondary", &T::ISInterstitialIdSecondary),
            engine::Field("ISRewardedIdSecondary", &T::ISRewardedIdSecondary),
            engine::Field("AdmobAppId", &T::AdmobAppId),
            engine::Field("AdmobAppOpenid", &T::AdmobAppOpenid),
            engine::Field("AdmobBannerId", &T::AdmobBannerId),
            engine::Field("AdmobMrecid", &T::AdmobMrecid),
            engine::Field("AdmobNativeid", &T::AdmobNativeid),
            engine::Field("AdmobInterstitialid", &T::AdmobInterstitialid),
            engine::Field("AdmobRewardedid", &T::AdmobRewardedid),
            engine::Field("AdmobRewardedInterid", &T::AdmobRewardedInterid),
            engine::Field("FacebookAppId", &T::FacebookAppId),
            engine::Field("GAGameKey", &T::GAGameKey),
            engine::Field("GASecretKey", &T::GASecretKey),
            engine::Field("GadsmeAPIKey", &T::GadsmeAPIKey),
            engine::Field("TenjinSDKKey", &T::TenjinSDKKey));
    }
};

// One store platform's ad configuration.
struct AdConfig {
    OptionalText Platform;  // "Google", "Apple" or "Amazon", compared exactly
    // The type is written with its namespace because the member has the same name; the bare name
    // would mean two different things within the struct. The same holds for AdIds below and for
    // ProjectConfig in Project.
    std::optional<quillon::shared::ConfigData> ConfigData;
    std::optional<quillon::shared::AdIds> AdIds;

    bool operator==(const AdConfig&) const = default;
    static constexpr auto Fields() {
        using T = AdConfig;
        return std::make_tuple(engine::Field("Platform", &T::Platform),
                               engine::Field("ConfigData", &T::ConfigData),
                               engine::Field("AdIds", &T::AdIds));
    }
};

// A cross-promotion campaign: another game of the makers.
struct CampaignData {
    // Not optional, unlike the texts beside it, so a missing id and an id of 0 look the same.
    int32_t ProjectId = 0;
    OptionalText ProjectName;
    OptionalText DownloadURL;
    // Equality includes this text, so a cached campaign whose address became a local file no
    // longer equals the served one, even when nothing else changed.
    OptionalText VideoURL;  // remote address; in the cache, the local file once downloaded

    bool operator==(const CampaignData&) const = default;
    static constexpr auto Fields() {
        using T = CampaignData;
        return std::make_tuple(engine::Field("ProjectId", &T::ProjectId),
                               engine::Field("ProjectName", &T::ProjectName),
                               engine::Field("DownloadURL", &T::DownloadURL),
                               engine::Field("VideoURL", &T::VideoURL));
    }
};

// The project document.
struct Project {
    std::optional<quillon::shared::ProjectConfig> ProjectConfig;
    // ParseProject does not require the three lists, so test each before use. Absent means the key
    // gave no list, while an empty vector means a list with no entries.
    std::optional<std::vector<AdPlacement>> AdPlacements;
    std::optional<std::vector<AdConfig>> AdConfigs;
    std::optional<std::vector<CampaignData>> CampaignsData;

    bool operator==(const Project&) const = default;
    static constexpr auto Fields() {
        using T = Project;
        return std::make_tuple(engine::Field("ProjectConfig", &T::ProjectConfig),
                               engine::Field("AdPlacements", &T::AdPlacements),
                               engine::Field("AdConfigs", &T::AdConfigs),
                               engine::Field("CampaignsData", &T::CampaignsData));
    }
};

// Carries only the list of platform configurations, with the same element type as
// Project::AdConfigs, so entries can move between the two without conversion.
struct AdConfigsData {
    std::optional<std::vector<AdConfig>> AdConfigs;

    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("AdConfigs", &AdConfigsData::AdConfigs));
    }
};

// Values the back end can change without a new build.
struct RemoteData {
    // Keys missing from the text leave these values standing: {"GameplayAdInterval": 60} gives an
    // interval of 60 and a counter of 3.
    int32_t premiumPackShowCounter = 3;
    int32_t GameplayAdInterval = 40;  // seconds of gameplay between two interval interstitials

    bool operator==(const RemoteData&) const = default;
    static constexpr auto Fields() {
        using T = RemoteData;
        return std::make_tuple(engine::Field("premiumPackShowCounter", &T::premiumPackShowCounter),
                               engine::Field("GameplayAdInterval", &T::GameplayAdInterval));
    }
};

struct ErrorResponse {
    OptionalText detail;

    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("detail", &ErrorResponse::detail));
    }
};

// Has room for both reply shapes: a body of {"detail": "x"} leaves message absent and sets detail
// to "x", so test message before reading it.
struct MessageResponse {
    OptionalText message;
    OptionalText detail;

    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("message", &MessageResponse::message),
                               engine::Field("detail", &MessageResponse::detail));
    }
};

}  // namespace quillon::shared
