#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "framework/settings/LUMSettingsTypes.h"
#include "platform/io/Record.h"
#include "shared/ProjectEnums.h"
#include "shared/SharedTypes.h"

namespace quillon::lumen {

// The framework's settings record: packaged with the game, loaded once per process, overridden in
// memory from the project document and never written back.
class LUMSettings {
public:
    std::optional<std::string> UserSignature;  // a secret: never logged
    std::optional<std::string> GitURL;
    std::optional<std::string> GitBranch;
    int32_t ProjectID = 0;  // -1: not created at the back end yet
    shared::Platforms Platform = shared::Platforms::Google;
    shared::Orientation ProjectOrientation = shared::Orientation::Landscape;
    std::optional<ProjectInfo> ProjectData_Google;
    std::optional<ProjectInfo> ProjectData_Apple;
    std::optional<ProjectInfo> ProjectData_Amazon;
    std::optional<ProjectInfo> ProjectData_UDP;
    std::optional<std::string> AppleID;
    std::optional<std::string> Icon;  // resource path of the icon image
    std::string IconPath;
    bool EnableAdvertisements = false;
    bool EnableTestAds = false;
    bool EnableCrossPromo = false;
    bool EnableLogs = false;
    std::string RateUs_Google = "Not Fetched";
    std::string RateUs_Amazon = "Not Fetched";
    std::string RateUs_Apple = "Not Fetched";
    std::string MoreGames_Google = "Not Fetched";
    std::string MoreGames_Amazon = "Not Fetched";
    std::string MoreGames_Apple = "Not Fetched";
    std::optional<std::string> SpotlightVideo;  // resource path of the video clip
    std::string SpotlightVideoPath;
    bool FadeTransition = true;
    float FadeSpeed = 0.5f;
    float DefaultTimeScale = 1.0f;
    float PauseTimeScale = 0.01f;
    bool LockLevels = true;
    int32_t PlayableLevels = 10;
    bool LockPlayers = true;
    int32_t TotalPlayers = 3;
    std::vector<AdPlacements> AdPlacement;
    std::string ProjectName;
    std::string BuildPath;
    Stage ProjectStage = Stage::TESTING;
    BuildLocations BuildLocation = BuildLocations::REMOTE;
    bool FreshCheckout = true;
    BuildTypes BuildType = BuildTypes::AppBundle;
    // Base address of the back end's project and review requests.
    std::string BackendURL = "http://127.0.0.1:8470";

    // The packaged record, else a record with the defaults; cached for the process.
    static LUMSettings& Instance();

    static int32_t GetProjectID() { return Instance().ProjectID; }
    static shared::Platforms GetPlatform() { return Instance().Platform; }
    static const std::optional<std::string>& GetSignature() { return Instance().UserSignature; }
    static Stage GetProjectStage() { return Instance().ProjectStage; }
    static bool IsAdvertisementsEnabled() { return Instance().EnableAdvertisements; }
    static bool IsCrossPromoEnabled() { return Instance().EnableCrossPromo; }
    static bool EnableFadeTransition() { return Instance().FadeTransition; }
    static float GetFadeSpeed() { return Instance().FadeSpeed; }
    static float GetDefaultTimeScale() { return Instance().DefaultTimeScale; }
    static float GetPauseTimeScale() { return Instance().PauseTimeScale; }
    static int32_t GetPlayableLevels() { return Instance().PlayableLevels; }
    static bool GetLockLevels() { return Instance().LockLevels; }
    static int32_t GetTotalPlayers() { return Instance().TotalPlayers; }
    static bool GetLockPlayers() { return Instance().LockPlayers; }
    static void SetTotalPlayers(int32_t playersCount) { Instance().TotalPlayers = playersCount; }

    // Project info of the current platform, or of `platform`; empty when there is none.
    static ProjectInfo GetProjectInfo() { return GetProjectInfoExplicit(GetPlatform()); }
    static ProjectInfo GetProjectInfoExplicit(shared::Platforms platform);
    static shared::Brands GetBrand() { return GetBrandExplicit(GetPlatform()); }
    static shared::Brands GetBrandExplicit(shared::Platforms platform);
    // Version, "_", build code of that platform's project info.
    static std::string GetProjectVersionAndBundle(shared::Platforms platform);
    // Resource path of the current brand's logo; none when it is not packaged.
    static std::optional<std::string> GetBrandLogo();
    static std::optional<std::string> GetRateUsURL();
    static std::optional<std::string> GetMoreGamesURL();
    // The first placement with that name, enabled or not.
    static std::optional<AdPlacements> GetPlacementByName(shared::PlacementNames placementName);

    static void OverrideProjectSettings(bool enableTestAds, bool enableAdvertismenets,
                                        bool enableCrosspromo, bool enableLogs);
    static void OverridePlacements(std::vector<AdPlacements> placements);
    // Pushes identity and switches into the shared and the mediation settings.
    static void OverrideSharedData();
    static void ResetAdvertisementsData();

    // Authoring checks and operations.
    static bool ValidateSignature(const std::optional<std::string>& signature,
                                  std::string& errorMessage);
    static void CopyGoogleSettingstoOthers();
    static void ResetAllSettings();
    static std::pair<bool, std::string> BuildPrechecks();

    static constexpr auto Fields() {
        using T = LUMSettings;
        return std::make_tuple(
            engine::Field("UserSignature", &T::UserSignature), engine::Field("GitURL", &T::GitURL),
            engine::Field("GitBranch", &T::GitBranch), engine::Field("ProjectID", &T::ProjectID),
            engine::Field("Platform", &T::Platform),
            engine::Field("ProjectOrientation", &T::ProjectOrientation),
            engine::Field("ProjectData_Google", &T::ProjectData_Google),
            engine::Field("ProjectData_Apple", &T::ProjectData_Apple),
            engine::Field("ProjectData_Amazon", &T::ProjectData_Amazon),
            engine::Field("ProjectData_UDP", &T::ProjectData_UDP),
            engine::Field("AppleID", &T::AppleID), engine::Field("Icon", &T::Icon),
            engine::Field("IconPath", &T::IconPath),
            engine::Field("EnableAdvertisements", &T::EnableAdvertisements),
            engine::Field("EnableTestAds", &T::EnableTestAds),
            engine::Field("EnableCrossPromo", &T::EnableCrossPromo),
            engine::Field("EnableLogs", &T::EnableLogs),
            engine::Field("RateUs_Google", &T::RateUs_Google),
            engine::Field("RateUs_Amazon", &T::RateUs_Amazon),
            engine::Field("RateUs_Apple", &T::RateUs_Apple),
            engine::Field("MoreGames_Google", &T::MoreGames_Google),
            engine::Field("MoreGames_Amazon", &T::MoreGames_Amazon),
            engine::Field("MoreGames_Apple", &T::MoreGames_Apple),
            engine::Field("SpotlightVideo", &T::SpotlightVideo),
            engine::Field("SpotlightVideoPath", &T::SpotlightVideoPath),
            engine::Field("FadeTransition", &T::FadeTransition),
            engine::Field("FadeSpeed", &T::FadeSpeed),
            engine::Field("DefaultTimeScale", &T::DefaultTimeScale),
            engine::Field("PauseTimeScale", &T::PauseTimeScale),
            engine::Field("LockLevels", &T::LockLevels),
            engine::Field("PlayableLevels", &T::PlayableLevels),
            engine::Field("LockPlayers", &T::LockPlayers),
            engine::Field("TotalPlayers", &T::TotalPlayers),
            engine::Field("AdPlacement", &T::AdPlacement),
            engine::Field("ProjectName", &T::ProjectName),
            engine::Field("BuildPath", &T::BuildPath),
            engine::Field("ProjectStage", &T::ProjectStage),
            engine::Field("BuildLocation", &T::BuildLocation),
            engine::Field("FreshCheckout", &T::FreshCheckout),
            engine::Field("BuildType", &T::BuildType), engine::Field("BackendURL", &T::BackendURL));
    }

private:
    // The project info slot of `platform`; nullptr for a value outside the enumeration.
    std::optional<ProjectInfo>* ProjectInfoSlot(shared::Platforms platform);
};

}  // namespace quillon::lumen
