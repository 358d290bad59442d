/*
 * Gives the mediation one ad network whose ads sit in four slots, each pairing an SDK object with
 * its AdState and event subscriptions. Banners and medium rectangles use a different SDK type from
 * interstitials and rewarded videos, so the two groups have separate lookups and show methods.
 * Start-up is asynchronous: the caller's callback is kept until the SDK answers.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "mediation/AWSettingsTypes.h"
#include "mediation/IAdNetwork.h"
#include "networks/AdapterSlots.h"
#include "platform/sdk/AdObject.h"
#include "platform/sdk/BannerView.h"

namespace quillon::adweave {

// The LevelPlay network behind the network contract: banners, medium rectangles, interstitials
// and rewarded videos. Two instances share the SDK; Network decides which unit set one uses.
class AW_LevelPlay : public IAdNetwork {
public:
    shared::Networks Network() const override { return network_; }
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
    // An empty string from AdUnitOf means that this instance has no unit for the format.
    bool HasAdUnit(AdType adType) const override { return !AdUnitOf(adType).empty(); }

private:
    using AdSlot = adapter::AdSlot<engine::sdk::AdObject>;
    using ViewSlot = adapter::AdSlot<engine::sdk::BannerView>;

    std::string AdUnitOf(AdType adType) const;
    AdState* StateOf(AdType adType);
    ViewSlot* ViewOf(AdType adType);
    AdSlot* FullScreenOf(AdType adType);
    void OnInitSucceeded(int32_t priority);
    void OnInitFailed(int32_t priority, const std::string& error, int32_t code);
    void Load(AdType adType, const AdLoadCallback& callbacks);
    // A template over the SDK class, so that one body can serve both ViewSlot and AdSlot.
    template <class SdkAd>
    void WatchLoad(AdType adType, adapter::AdSlot<SdkAd>& slot, const AdLoadCallback& callbacks);
    void ShowView(AdType adType, const AdInteractionCallback& callbacks);
    void ShowFullScreen(AdType adType, const AdInteractionCallback& callbacks);

    // Starts as the primary network; a second instance has to be told its own through SetNetwork,
    // which changes nothing but this field.
    shared::Networks network_ = shared::Networks::LEVELPLAY_PRIMARY;
    bool _isInitialized = false;
    ViewSlot bannerAd_;
    ViewSlot mrecAd_;
    AdSlot interstitialAd_;
    AdSlot rewardedAd_;
    LevelPlayIDs levelPlayIDs_;
    // The start-up waiting for the SDK's answer; empty once it answered.
    InitializeCallback pendingInit_;
    // A handler stays connected only while its Subscription is held, so these are kept in the
    // object and not in a local.
    std::vector<engine::Subscription> initSubscriptions_;
};

}  // namespace quillon::adweave
