#pragma once

#include <optional>
#include <vector>

#include "shared/ProjectRecords.h"
#include "shared/SharedTypes.h"

namespace quillon::adweave {

// Applies the project document's configuration and per-platform blocks to AWSettings.
class AWSettingsHelper {
public:
    // Test and log switches from the document's configuration; nothing for an absent one.
    static void OverrideProjectData(const std::optional<shared::ProjectConfig>& projectConfig);
    // Every entry whose Platform is exactly "Google", "Apple" or "Amazon", in list order.
    static void SetMediationData(const std::optional<std::vector<shared::AdConfig>>& adConfigs);
    // Stores the entry's identifiers; for the running platform also its priority, layout and
    // remote config, unless its NetworkPriority or RemoteConfig text does not read.
    static void ApplyPlatformConfig(const shared::AdConfig& config,
                                    const std::optional<shared::AdIds>& adIds,
                                    shared::Platforms platform);
    static void SetLevelPlayIds(shared::Platforms platform, const shared::AdIds& adIds);
    static void SetAdMobIds(shared::Platforms platform, const shared::AdIds& adIds);
    // Also writes the keys into the analytics SDK's settings record.
    static void SetGameAnalyticsIds(shared::Platforms platform, const shared::AdIds& adIds);

    // Cross-promotion campaigns handed over by the mediation start-up.
    static const std::vector<shared::CampaignData>& Campaigns();
    static void SetCampaigns(std::vector<shared::CampaignData> campaigns);
};

}  // namespace quillon::adweave
