#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "mediation/AdCallbacks.h"
#include "mediation/AdState.h"
#include "mediation/AdType.h"
#include "shared/ProjectEnums.h"

namespace quillon::adweave {

// The contract every ad-network adapter implements. The mediation core identifies an adapter by
// its Network value only. Every call and every callback runs on the main thread; a callback may
// also run inside the call it answers.
class IAdNetwork {
public:
    virtual ~IAdNetwork() = default;

    virtual shared::Networks Network() const = 0;
    // Written once by the registry, right after the adapter was created.
    virtual void SetNetwork(shared::Networks network) = 0;
    // The formats the adapter can load; fixed for its life.
    virtual const std::vector<AdType>& SupportedAdTypes() const = 0;
    virtual bool IsInitialized() const = 0;
    // Reports exactly once; an SDK already running answers at once with
    // (true, "{0} is already initialized."). May be called again after a failure.
    virtual void Initialize(int32_t priority, InitializeCallback onComplete) = 0;
    // Reports exactly once. A failure message holding "already" means an ad of the format is
    // loaded or being loaded.
    virtual void RequestAd(AdType adType, AdLoadCallback callbacks) = 0;
    virtual bool IsAdAvailable(AdType adType) const = 0;
    virtual void ShowAd(AdType adType, AdInteractionCallback callbacks) = 0;
    // Unsupported for a format the adapter does not handle.
    virtual AdState GetAdState(AdType adType) const = 0;
    virtual void SetAdState(AdType adType, AdState state) = 0;
    virtual void HideAd(AdType adType, AdInteractionCallback callbacks) = 0;
    virtual void DestroyAd(AdType adType, AdInteractionCallback callbacks) = 0;
    // Whether the format has an ad unit to load from; a load refused for the lack of one is not
    // retried.
    virtual bool HasAdUnit(AdType adType) const = 0;
};

// A network adapter by its network's name, as the layer's messages give it.
inline std::string_view NameOf(const IAdNetwork* network) {
    return engine::ToString(network->Network());
}

// Whether the adapter loads the format.
inline bool Supports(const IAdNetwork& network, AdType adType) {
    return std::ranges::find(network.SupportedAdTypes(), adType) !=
           network.SupportedAdTypes().end();
}

}  // namespace quillon::adweave
