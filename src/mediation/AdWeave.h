#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "mediation/AdCallbacks.h"
#include "mediation/AdState.h"
#include "mediation/AdType.h"
#include "mediation/AdWeaveServices.h"
#include "mediation/IAdNetwork.h"
#include "mediation/MediationSnapshot.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/sdk/LevelPlaySdk.h"
#include "platform/sdk/MobileAds.h"
#include "shared/ProjectEnums.h"
#include "shared/ProjectRecords.h"

namespace engine {
class GameObject;
}

namespace quillon::adweave {

using AppState = engine::sdk::AppState;

// The mediation object: one per process, on an object that survives scene changes. It starts
// consent, analytics and the ad networks, requests ads with retries, picks the network to show
// from and reports everything on AdWeaveEvents. No failure escapes it, and none of its waits holds
// up the game.
class AdWeave : public engine::Component {
public:
    using NetworkList = std::vector<IAdNetwork*>;
    using LoadDone = std::function<void(bool success)>;

    // Finds or creates the mediation object.
    static AdWeave* Instance();
    // The mediation object if there is one; never creates it.
    static AdWeave* Existing();
    static void SetInstance(AdWeave* adWeave);

    // Consent succeeded and the plugin step ran.
    bool IsInitialized() const { return isInitiated_ && isInitialized_; }
    bool IsAWAvailable() const { return IsInitialized(); }

    // Starts the layer: consent, the project's switches and ad configurations, app tracking,
    // analytics, AdMob with the start-up app-open ad, then the remaining networks. Acts on the
    // first call; a later one brings ad configurations to a layer that started without any.
    void Initialize(const std::optional<shared::ProjectConfig>& projectConfig,
                    const std::optional<std::vector<shared::AdConfig>>& adConfig,
                    const std::optional<std::vector<shared::CampaignData>>& campaignData);

    // Started networks that support the format, in the settings' priority order.
    NetworkList BuildPriorityList(AdType adType) const;
    const NetworkList& AdNetworks() const { return adNetworks_; }
    const NetworkList& InitializedNetworks() const { return initializedNetworks_; }
    const NetworkList& FailedNetworks() const { return failedNetworks_; }
    // The networks holding a loaded ad of the format; nullptr when the record has no list.
    const NetworkList* LoadedAds(AdType adType) const;

    // What the layer holds now, for the mediation debugger.
    MediationSnapshot Snapshot() const;

    // Requesting.
    void RequestAd(AdType adType, shared::PlacementNames placement);
    bool CanServeAd(AdType adType) const;
    IAdNetwork* PickNetworkByPriority(AdType adType);
    bool IsAdAvailable(AdType adType) const;
    // Whether a show at the placement would find an ad now; writes no log line.
    bool IsAdAvailableAt(AdType adType, shared::PlacementNames placement) const;

    // Showing. The second form also reports a show that never reached the screen: refused,
    // nothing to show, or failed.
    void ShowAd(AdType adType, shared::PlacementNames placementName);
    void ShowAd(AdType adType, shared::PlacementNames placementName,
                std::function<void()> onNotShown);
    void HideAd(AdType adType);
    void DestroyAd(AdType adType);
    AdState GetAdState(AdType adType) const;
    void ShowSpotlightAd();
    void HideSpotlightAd();
    void ToggleAdLoader(bool isActive);
    void OnAppStateChanged(AppState state);
    void ResumeBackgroundAds();
    bool PauseBackgroundAds() const { return pauseBackgroundAds_; }

    // Consent forwarders: false or none before the consent flow exists.
    void ShowConsentDialogue();
    bool IsConsentRequired() const;
    std::optional<std::string> GetTCFConsentString() const;
    bool GetConsentState() const;

    // Analytics; dropped while no analytics service runs.
    void PlayButtonEvent();
    void ShopOpenEvent();
    void ShopExitEvent();
    void GenericDesignEvent(const std::string& eventName);
    void GenericProgressionStart(const std::string& eventName);
    void GenericProgressionComplete(const std::string& eventName);
    void GenericProgressionFail(const std::string& eventName);
    void ProgressionStart(const std::string& eventName, int32_t index);
    void ProgressionComplete(const std::string& eventName, int32_t index);
    void ProgressionFail(const std::string& eventName, int32_t index);
    void GamePauseEvent();
    void GameResumeEvent();
    void ResourceAddedEvent(const std::string& currency, float amount,
                            const std::string& resourceType, const std::string& itemId);
    void ResourceSpentEvent(const std::string& currency, float amount,
                            const std::string& resourceType, const std::string& itemId);
    // Ad design events; eventType goes as given, the placement in lower case.
    void AppOpenEvent(const std::string& eventType, shared::PlacementNames placement);
    void BannerEvent(const std::string& eventType, shared::PlacementNames placement);
    void MRECEvent(const std::string& eventType, shared::PlacementNames placement);
    void InterstitialEvent(const std::string& eventType, shared::PlacementNames placement);
    void RewardedVideoEvent(const std::string& eventType, shared::PlacementNames placement);
    // Impression revenue hooks: nothing is sent; LevelPlay's records are counted for the
    // debugger.
    void LevelPlayImpressionDataEvent(const engine::sdk::ImpressionData& impressionData);
    void GoogleMobileAdsImpressionDataEvent(const engine::sdk::AdValue& adValue,
                                            const engine::sdk::ResponseInfo& responseInfo,
                                            const std::string& adType, const std::string& adUnit);
    void QuillonAdDisplayed(const std::string& appName);
    void QuillonAdClicked(const std::string& appName);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    struct StartupData {
        std::optional<shared::ProjectConfig> projectConfig;
        std::optional<std::vector<shared::AdConfig>> adConfig;
        std::optional<std::vector<shared::CampaignData>> campaignData;
    };

    // Start-up.
    void AttachOnFirstEnable();
    void OnConsentComplete(bool success, const AdMessage& message);
    void InitializePlugin(const StartupData& data);
    void ApplyAdConfigurations(const StartupData& data);
    void InitializeAppTracking();
    engine::Routine InitializeAnalytics();

    // Registry.
    void RegisterAdNetworks();
    IAdNetwork* FindAdapter(shared::Networks network) const;
    void RegisterNetwork(IAdNetwork* network);
    void DeregisterNetwork(IAdNetwork* network);
    void RegisterInitializedNetwork(IAdNetwork* network);
    void RegisterFailedNetwork(IAdNetwork* network);
    void StartNetwork(IAdNetwork* network, int32_t networkIndex, bool adMobAlone);
    void OnNetworkStarted(IAdNetwork* network, const AdMessage& message, bool adMobAlone);
    void OnNetworkFailed(IAdNetwork* network, const AdMessage& message, int32_t networkIndex,
                         bool adMobAlone);
    engine::Routine InitializeAdMob();
    void RequestStartupAppOpen(IAdNetwork* adMob);
    void MakeStartupRequests(IAdNetwork* network);
    void OnAppOpenLoadSuccess(const AdMessage& message);
    void OnAppOpenClosedEvent(const AdMessage& message);
    void OnAppOpenLoadFailed(const AdMessage& message);
    void FinishStartupAppOpen();
    void StartRemainingNetworks();
    engine::Routine InitializeAdNetworks();
    void ScheduleFailedNetworkRetry(int32_t networkIndex);
    engine::Routine InitializeFailedAdNetworks(int32_t networkIndex, double delay);
    void RequestAdsOnInitialize(IAdNetwork* network);
    void AttachCrossPromotion();
    std::function<void()> FinishStartupAppOpenLater();

    // Requests.
    std::optional<std::string> ServingRefusal(AdType adType) const;
    bool AnyLoaded() const;
    std::optional<std::string> AvailabilityRefusal(AdType adType) const;
    void StartRequest(AdType adType, IAdNetwork* network, double delay, LoadDone onComplete);
    void EndRequestChain(AdType adType, const IAdNetwork* network);
    engine::Routine RequestAdFromNetwork(AdType adType, IAdNetwork* network, double delay,
                                         LoadDone onComplete);
    AdLoadCallback LoadCompletion(AdType adType, IAdNetwork* network, double delay,
                                  LoadDone onComplete);
    void OnAdLoaded(AdType adType, IAdNetwork* network, const AdMessage& message);
    IAdNetwork* PickAvailable(AdType adType, const std::shared_ptr<NetworkList>& candidates,
                              shared::Networks wanted);
    IAdNetwork* StartedNetwork(shared::Networks network) const;

    // Shows.
    engine::Routine ShowAdDelayed(AdType adType, shared::PlacementNames placementName, double delay,
                                  std::function<void()> onNotShown);
    struct Refusal {
        std::string text;
        bool warning = true;
    };
    std::optional<Refusal> ShowRefusal(AdType adType, shared::PlacementNames placementName,
                                       const std::optional<shared::AdPlacement>& placement) const;
    std::shared_ptr<NetworkList> Candidates(AdType adType);
    IAdNetwork* ChooseShowNetwork(AdType adType, const shared::AdPlacement& placement,
                                  const std::shared_ptr<NetworkList>& candidates);
    AdInteractionCallback ShowCallback(AdType adType, std::shared_ptr<NetworkList> candidates,
                                       IAdNetwork* network, std::function<void()> onNotShown);
    void OnShowEvent(AdType adType, const std::shared_ptr<NetworkList>& candidates,
                     IAdNetwork* network, AdEventType eventType, const AdMessage& message,
                     const std::function<void()>& onNotShown);
    bool BannerShowing() const;
    void OnBannerRestore(const AdMessage& message);
    engine::Routine ResumeAdsRoutine();
    void OnSceneChanged(const std::string& from, const std::string& to);
    template <class Operation>
    void ForEachHolder(AdType adType, Operation operation);

    std::vector<std::unique_ptr<IAdNetwork>> adapters_;
    NetworkList adNetworks_;
    NetworkList initializedNetworks_;
    NetworkList failedNetworks_;
    std::map<AdType, std::shared_ptr<NetworkList>> loadedAds_;
    std::unique_ptr<IPrivacyConsent> privacyConsent_;
    std::unique_ptr<IGameAnalytics> gameAnalytics_;
    std::unique_ptr<ICrossPromotion> quillonAds_;
    int32_t totalNetworks_ = 1;
    bool isInitiated_ = false;
    bool isInitialized_ = false;
    engine::Ref<engine::GameObject> adLoader_;
    bool appOpenShownAtfirstStart_ = false;
    bool pauseBackgroundAds_ = false;

    StartupData startup_;
    bool attached_ = false;
    bool consentAnswered_ = false;
    bool networksRegistered_ = false;
    bool startupAppOpenDone_ = false;
    IAdNetwork* startupAppOpenNetwork_ = nullptr;  // makes its requests once the ad is over
    std::set<shared::Networks> startsInFlight_;
    std::map<shared::Networks, int32_t> startAttempts_;
    bool remainingNetworksStarted_ = false;
    bool retryPending_ = false;
    bool loaderOn_ = false;
    double timeScaleBeforeLoader_ = 1;
    std::set<std::pair<AdType, shared::Networks>> requestChains_;
    int32_t levelPlayImpressions_ = 0;
};

}  // namespace quillon::adweave
