/*
 * Copies the project document's values into the held settings record. SetMediationData() walks the
 * ad entries and drops those for platforms without fields; ApplyPlatformConfig() stores the
 * identifiers of the rest in their platform's slots. The entry for the running platform goes on to
 * ApplyRunningPlatformConfig(), which parses first and writes afterwards. Analytics keys
 * additionally go to the SDK's own settings, and the campaign list is simply kept in process state
 * for others to read.
 */
#include "mediation/AWSettingsHelper.h"

#include <cstdint>

#include <fmt/format.h>

#include "mediation/AWSettings.h"
#include "mediation/PlatformFields.h"
#include "mediation/AW_RemoteConfig.h"
#include "platform/engine/Process.h"
#include "platform/io/Text.h"
#include "platform/sdk/GameAnalyticsSettings.h"
#include "shared/ProjectReader.h"
#include "shared/SharedUtils.h"

namespace quillon::adweave {
namespace {

using shared::Platforms;
using shared::SharedUtils;
using AnalyticsPlatform = engine::sdk::GameAnalyticsPlatform;

struct HelperState {
    std::vector<shared::CampaignData> campaigns;
};

void Log(std::string_view message, SharedUtils::MessageTypes type) {
    SharedUtils::Log(message, SharedUtils::MessageSource::AW, type);
}

std::string_view NameOf(Platforms platform) {
    return engine::ToString(platform);
}

// The identifier trimmed of white space at both ends; absent is empty.
std::string Id(const shared::OptionalText& value) {
    // Absent and blank text both become an empty string, so an entry that lacks an identifier
    // still overwrites the stored one with an empty one.
    return value ? std::string(engine::Trim(*value)) : std::string();
}

// The platform an ad configuration names, compared exactly; UDP has no ad configuration.
std::optional<Platforms> ConfiguredPlatform(const shared::OptionalText& name) {
    // An absent or unknown name gives nullopt, and so does one that parses but has no fields.
    const auto platform = name ? engine::ParseEnum<Platforms>(*name) : std::nullopt;
    return platform && HasPlatformFields(*platform) ? platform : std::nullopt;
}

// Stores `ids` in the field of `platform`, when the record is held and the platform has one.
template <class T>
void StoreIds(Platforms platform, std::optional<T> AWSettings::*google,
              std::optional<T> AWSettings::*apple, std::optional<T> AWSettings::*amazon, T ids) {
    AWSettings* settings = AWSettings::Instance();
    if (settings == nullptr) {
        return;
    }
    // The pointer refers into the held record, so assigning through it replaces the slot. The
    // slots go in as Google, Apple, Amazon; they share a type, so a swapped pair would compile.
    if (auto* field =
            PlatformField(platform, settings->*google, settings->*apple, settings->*amazon)) {
        *field = std::move(ids);
    }
}

LevelPlayAdUnits LevelPlayUnits(const shared::OptionalText& banner,
                                const shared::OptionalText& mrec,
                                const shared::OptionalText& interstitial,
                                const shared::OptionalText& rewarded) {
    // Filled by position: banner, medium rectangle, interstitial, rewarded. The AdMob units use
    // another order.
    return {Id(banner), Id(mrec), Id(interstitial), Id(rewarded)};
}

// The analytics SDK keeps one entry per store platform, at the position of its Platforms value.
void WriteAnalyticsKeys(Platforms platform, const GameAnalyticsIDs& ids) {
    auto& sdk = engine::sdk::GameAnalyticsSettings::Current();
    // A list of two or fewer has no third position for SetKeys() to address, so it is cleared and
    // rebuilt with three entries. Later calls find three and leave the list, and with it the keys
    // already written, alone.
    if (sdk.PlatformCount() <= 2) {
        while (sdk.PlatformCount() > 0) {
            sdk.RemovePlatformAt(0);
        }
        // Android stands twice because two of the stores, Google and Amazon, run on it.
        for (const AnalyticsPlatform entry :
             {AnalyticsPlatform::Android, AnalyticsPlatform::iOS, AnalyticsPlatform::Android}) {
            sdk.AddPlatform(entry);
        }
    }
    sdk.SetUseBuildNumberFromBuildSettings(true);
    // The list and the build-number switch are set even for a platform without fields; just the
    // keys are held back.
    if (HasPlatformFields(platform)) {
        sdk.SetKeys(static_cast<std::size_t>(platform), ids.GameKey, ids.SecretKey);
    }
}

struct RunningPlatformConfig {
    std::vector<shared::Networks> priority;
    std::optional<shared::RemoteData> remote;
};

// The priority list and, when it applies, the remote config of the running platform's block;
// the reason, naming the field, when either does not read.
shared::Parsed<RunningPlatformConfig> ReadRunningPlatformConfig(const shared::ConfigData& data,
                                                                const AWSettings& settings) {
    if (!data.NetworkPriority) {
        return {std::nullopt, "NetworkPriority is missing"};
    }
    auto priority = shared::ParseNetworkPriority(*data.NetworkPriority);
    if (!priority) {
        return {std::nullopt, priority.error};
    }
    RunningPlatformConfig config{std::move(*priority.value), std::nullopt};
    // When one of the three conditions fails, the RemoteConfig text isn't parsed, so malformed
    // text there can't hold back the priority list.
    const bool remoteApplies = settings.remoteConfig &&
                               settings.remoteNetwork == shared::RemoteNetworks::BEACON &&
                               data.RemoteConfig.has_value();
    if (remoteApplies) {
        auto remote = shared::ParseRemoteConfig(*data.RemoteConfig);
        if (!remote) {
            return {std::nullopt, remote.error};
        }
        config.remote = *remote.value;
    }
    return {std::move(config), {}};
}

void ApplyRemoteConfig(const shared::RemoteData& remote, const std::string& text) {
    // Priority and layout are already written by now; a missing component costs just the remote
    // data.
    AW_RemoteConfig* component = AW_RemoteConfig::Instance();
    if (component == nullptr) {
        Log("Remote config component is missing, remote config data not applied",
            SharedUtils::MessageTypes::Warning);
        return;
    }
    component->SetData(remote);
    Log("Remote config data updated with: " + text, SharedUtils::MessageTypes::Info);
}

// Priority, layout and remote config of the running platform; all or nothing.
void ApplyRunningPlatformConfig(const shared::ConfigData& data, Platforms platform) {
    AWSettings* settings = AWSettings::Instance();
    if (settings == nullptr) {
        return;
    }
    // Consults remoteConfig and remoteNetwork in the held record, so these must be set before the
    // document is applied.
    auto config = ReadRunningPlatformConfig(data, *settings);
    if (!config) {
        Log(fmt::format("{0} config data not applied, the packaged settings stay: {1}",
                        NameOf(platform), config.error),
            SharedUtils::MessageTypes::Error);
        return;
    }
    // Both texts have been dealt with above, so no parse error can leave a mix of old and new
    // values from here on.
    settings->networkPriority = std::move(config.value->priority);
    // Banner size and position carry over by number; the medium-rectangle position is shifted, so
    // 0 in the document is stored as 1. Widening to 64 bits first keeps the addition from
    // overflowing a narrower type.
    settings->bannerSize = static_cast<BannerSizes>(data.BannerSize);
    settings->bannerPosition = static_cast<BannerPositions>(data.BannerPosition);
    // The document counts medium-rectangle positions from 0.
    settings->mrecPosition =
        static_cast<MRECPositions>(static_cast<int64_t>(data.MRECPosition) + 1);
    // Filled only when data.RemoteConfig has text, which makes the dereference below valid.
    if (config.value->remote) {
        ApplyRemoteConfig(*config.value->remote, *data.RemoteConfig);
    }
}

}  // namespace

void AWSettingsHelper::OverrideProjectData(
    const std::optional<shared::ProjectConfig>& projectConfig) {
    if (!projectConfig) {
        return;
    }
    // Both writes are dropped without a message while no settings record can be had.
    AWSettings::SetTestMode(projectConfig->IsTestAdsEnabled);
    AWSettings::SetLogs(projectConfig->IsLogsEnabled);
}

void AWSettingsHelper::SetMediationData(
    const std::optional<std::vector<shared::AdConfig>>& adConfigs) {
    if (!adConfigs) {
        return;
    }
    // With two usable entries for one platform, the later one's identifiers win, as each replaces
    // the slots whole.
    for (const shared::AdConfig& config : *adConfigs) {
        if (const auto platform = ConfiguredPlatform(config.Platform)) {
            ApplyPlatformConfig(config, config.AdIds, *platform);
        }
    }
}

void AWSettingsHelper::ApplyPlatformConfig(const shared::AdConfig& config,
                                           const std::optional<shared::AdIds>& adIds,
                                           Platforms platform) {
    // Either part missing skips the whole entry: identifiers that come without ConfigData aren't
    // stored.
    if (!adIds) {
        Log("Config or AdIds is null \u2014 skipping platform config",
            SharedUtils::MessageTypes::Warning);
        return;
    }
    if (!config.ConfigData) {
        Log(fmt::format("Config Data does not exist for platform ({0})", NameOf(platform)),
            SharedUtils::MessageTypes::Info);
        return;
    }
    const shared::ConfigData& data = *config.ConfigData;
    Log(fmt::format("Overriding {0} config data with: NetworkPriority({1})", NameOf(platform),
                    data.NetworkPriority.value_or("")),
        SharedUtils::MessageTypes::Info);
    // Identifiers are stored before the priority text is parsed, so they stay even if the running
    // platform's priority and layout are then rejected.
    SetLevelPlayIds(platform, *adIds);
    SetAdMobIds(platform, *adIds);
    SetGameAnalyticsIds(platform, *adIds);
    if (platform == AWSettings::Platform()) {
        ApplyRunningPlatformConfig(data, platform);
    }
}

void AWSettingsHelper::SetLevelPlayIds(Platforms platform, const shared::AdIds& adIds) {
    LevelPlayIDs ids{Id(adIds.ISKey)};
    ids.AdUnits_Primary = LevelPlayUnits(adIds.ISBannerIdPrimary, adIds.ISMrecIdPrimary,
                                         adIds.ISInterstitialIdPrimary, adIds.ISRewardedIdPrimary);
    ids.AdUnits_Secondary =
        LevelPlayUnits(adIds.ISBannerIdSecondary, adIds.ISMrecIdSecondary,
                       adIds.ISInterstitialIdSecondary, adIds.ISRewardedIdSecondary);
    StoreIds(platform, &AWSettings::levelPlayIDs_Google, &AWSettings::levelPlayIDs_Apple,
             &AWSettings::levelPlayIDs_Amazon, std::move(ids));
}

void AWSettingsHelper::SetAdMobIds(Platforms platform, const shared::AdIds& adIds) {
    AdMobIDs ids{Id(adIds.AdmobAppId)};
    // Filled by position: banner, interstitial, rewarded, medium rectangle, app open, rewarded
    // interstitial, native. Id() returns a string for each, so a swapped pair would compile.
    ids.AdUnits = {Id(adIds.AdmobBannerId),   Id(adIds.AdmobInterstitialid),
                   Id(adIds.AdmobRewardedid), Id(adIds.AdmobMrecid),
                   Id(adIds.AdmobAppOpenid),  Id(adIds.AdmobRewardedInterid),
                   Id(adIds.AdmobNativeid)};
    StoreIds(platform, &AWSettings::admobIDs_Google, &AWSettings::admobIDs_Apple,
             &AWSettings::admobIDs_Amazon, std::move(ids));
}

void AWSettingsHelper::SetGameAnalyticsIds(Platforms platform, const shared::AdIds& adIds) {
    GameAnalyticsIDs ids{Id(adIds.GAGameKey), Id(adIds.GASecretKey)};
    // Has to precede StoreIds(), because `ids` is moved from there and its keys can't be relied on
    // afterwards.
    WriteAnalyticsKeys(platform, ids);
    StoreIds(platform, &AWSettings::gameAnalyticsIDs_Google, &AWSettings::gameAnalyticsIDs_Apple,
             &AWSettings::gameAnalyticsIDs_Amazon, std::move(ids));
}

const std::vector<shared::CampaignData>& AWSettingsHelper::Campaigns() {
    // A reference into process state: SetCampaigns() replaces the list behind it, so hold no
    // iterators across that call.
    return engine::Process::Current().State<HelperState>().campaigns;
}

void AWSettingsHelper::SetCampaigns(std::vector<shared::CampaignData> campaigns) {
    engine::Process::Current().State<HelperState>().campaigns = std::move(campaigns);
}

}  // namespace quillon::adweave
