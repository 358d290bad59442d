#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "shared/SharedTypes.h"

namespace quillon::shared {

struct ProjectMeta;

// The process-wide shared settings; the kit settings overwrite them at start-up.
struct SharedSettings {
    int32_t ProjectID = -1;
    std::string Signature;  // a secret: never logged
    bool EnableLogs = true;
    bool TestAds = true;
    bool EnableAdvertisements = false;  // the kit's ads switch, read by the mediation
    Brands Brand = Brands::Quillon;
    Platforms Platform = Platforms::Google;
    ProjectCategory Category = ProjectCategory::Action;
    Orientation GameOrientation = Orientation::Landscape;
};

// Shared settings, the one logging convention, message helpers, store links and small checks.
class SharedUtils {
public:
    enum class MessageSource : int32_t { LUM = 0, AW = 1, QUILLONADS = 2 };
    enum class MessageTypes : int32_t { Info = 0, Error = 1, Warning = 2 };
    enum class SyncTypes : int32_t {
        Project = 0,
        Icon = 1,
        Interstitial = 2,
        Placements = 3,
        IdFetch = 4,
        NetworkData = 5,
        Video = 6,
        CPId = 7,
        InterstitialVideo = 8,
        Spotlight = 9,
    };

    // This process's shared settings.
    static SharedSettings& Settings();

    static int32_t GetProjectId() { return Settings().ProjectID; }
    static Platforms GetCurrentPlatform() { return Settings().Platform; }
    static bool IsStringValid(const std::optional<std::string>& value) {
        return value.has_value() && !value->empty();
    }

    // Source prefix, then the message; info and warnings only while logs are enabled.
    static void Log(std::string_view message, MessageSource source, MessageTypes type);

    static void ShowMessage_AW(std::string_view message);
    static void ShowWarning_AW(std::string_view message);
    static void ShowError_AW(std::string_view message);
    static void ShowMessage_LUM(std::string_view message);
    static void ShowWarning_LUM(std::string_view message);
    static void ShowError_LUM(std::string_view message);

    static bool HasError_AW(std::string_view query);
    static bool HasError_LUM(std::string_view query, bool ignore);

    // Opens the store page of an app for the current platform.
    static void OpenAppURL(std::string_view appID);
    // The store link OpenAppURL opens; empty for a platform without a store link.
    static std::string AppStoreURL(Platforms platform, std::string_view appID);

    static std::pair<bool, std::string> IsBundleIdValid(const std::optional<std::string>& bundleId,
                                                        Brands brand);

    // Path of the project meta file kept by the authoring tools.
    static std::string GetSavePath();
    static std::optional<ProjectMeta> GetMeta();
    static bool IsSynced(SyncTypes syncType, std::string_view platform, bool isInterstitial);
};

}  // namespace quillon::shared

namespace engine {

template <>
struct EnumNames<quillon::shared::SharedUtils::SyncTypes> {
    using E = quillon::shared::SharedUtils::SyncTypes;
    static constexpr std::array<std::pair<E, std::string_view>, 10> names{{
        {E::Project, "Project"},
        {E::Icon, "Icon"},
        {E::Interstitial, "Interstitial"},
        {E::Placements, "Placements"},
        {E::IdFetch, "IdFetch"},
        {E::NetworkData, "NetworkData"},
        {E::Video, "Video"},
        {E::CPId, "CPId"},
        {E::InterstitialVideo, "InterstitialVideo"},
        {E::Spotlight, "Spotlight"},
    }};
};

}  // namespace engine
