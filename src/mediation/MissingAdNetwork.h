#pragma once

#include <vector>

#include "mediation/IAdNetwork.h"

namespace quillon::adweave {

// Stands in for a network whose adapter this build does not register: it never starts, so the
// layer treats the network as failed and retries it.
class MissingAdNetwork : public IAdNetwork {
public:
    shared::Networks Network() const override { return network_; }
    void SetNetwork(shared::Networks network) override { network_ = network; }
    const std::vector<AdType>& SupportedAdTypes() const override { return none_; }
    bool IsInitialized() const override { return false; }
    void Initialize(int32_t priority, InitializeCallback onComplete) override;
    void RequestAd(AdType adType, AdLoadCallback callbacks) override;
    bool IsAdAvailable(AdType) const override { return false; }
    void ShowAd(AdType, AdInteractionCallback callbacks) override;
    AdState GetAdState(AdType) const override { return AdState::Unsupported; }
    void SetAdState(AdType, AdState) override {}
    void HideAd(AdType, AdInteractionCallback) override {}
    void DestroyAd(AdType, AdInteractionCallback) override {}
    bool HasAdUnit(AdType) const override { return false; }

private:
    shared::Networks network_ = shared::Networks::AUTO;
    std::vector<AdType> none_;
};

}  // namespace quillon::adweave
