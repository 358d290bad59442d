/*
 * Holds one ad slot per format and puts them behind the IAdNetwork calls that load, show, hide and
 * destroy an ad. The banner and the medium rectangle use slots for a BannerView, the other five
 * formats slots for an AdObject, so the private helpers take an AdType to work on the slot or
 * state that belongs to it. Showing splits into three paths, for full-screen ads, the medium
 * rectangle and the native overlay, which share one callback type.
 */
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mediation/AWSettingsTypes.h"
#include "mediation/IAdNetwork.h"
#include "mediation/MediationTimings.h"
#include "networks/AdapterSlots.h"
#include "platform/sdk/AdObject.h"
#include "platform/sdk/BannerView.h"

namespace quillon::adweave {

// The AdMob network behind the network contract: interstitials, rewarded videos, app-open ads,
// native overlays and rewarded interstitials; a medium rectangle only when asked to show one.
class AW_AdMob : public IAdNetwork {
public:
    // An app-open ad is usable this long after it loaded.
    static constexpr double APPOPEN_TIMEOUT = timings::kAppOpenAdLifetime;

    AW_AdMob();

    shared::Networks Network() const override { return network_; }
    // Changes only the label that Network() reports; slots, ids and the initialized flag stay as
    // they are.
    void SetNetwork(shared::Networks network) override { network_ = network; }
    const std::vector<AdType>& SupportedAdTypes() const override;
    bool IsInitialized() const override { return _isInitialized; }
    void Initialize(int32_t priority, InitializeCallback onComplete) override;
    void RequestAd(AdType adType, AdLoadCallback callbacks) override;
    bool IsAdAvailable(AdType adType) const override;
    void ShowAd(AdType adType, AdInteractionCallback callbacks) override;
    AdState GetAdState(AdType adType) const override;
    void SetAdState(AdType adType, AdState state) override;
    void HideAd(AdType adType, AdInteractionCallback callbacks) override;
    void DestroyAd(AdType adType, AdInteractionCallback callbacks) override;
    bool HasAdUnit(AdType adType) const override;

private:
    using AdSlot = adapter::AdSlot<engine::sdk::AdObject>;
    using ViewSlot = adapter::AdSlot<engine::sdk::BannerView>;

    AdSlot* FullScreenSlot(AdType adType);
    const AdSlot* FullScreenSlot(AdType adType) const;
    AdState* StateOf(AdType adType);
    std::string AdUnitOf(AdType adType) const;
    void OnLoaded(AdType adType, std::string unit, const AdLoadCallback& callbacks,
                  std::shared_ptr<engine::sdk::AdObject> ad,
                  const std::optional<std::string>& error);
    void ShowFullScreen(AdType adType, const AdInteractionCallback& callbacks);
    void ShowMediumRectangle(const AdInteractionCallback& callbacks);
    void ShowNativeOverlay(const AdInteractionCallback& callbacks);

    shared::Networks network_ = shared::Networks::ADMOB;
    bool _isInitialized = false;
    ViewSlot bannerAd_;  // stays empty: banner requests are refused
    ViewSlot mrecAd_;
    AdSlot interstitialAd_;
    AdSlot rewardedAd_;
    AdSlot appOpenAd_;
    AdSlot rewardedInterstitialAd_;
    AdSlot nativeAd_;
    double appOpenExpireTime_ = 0;
    AdMobIDs adMobIDs_;
    // A shared_ptr and not a plain int, so that a weak_ptr taken from it expires with this object,
    // as long as nothing else holds a shared copy.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace quillon::adweave
