#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "mediation/AdCallbacks.h"
#include "mediation/AdState.h"
#include "mediation/IAdNetwork.h"
#include "platform/engine/Event.h"

// What the network adapters share: an ad slot with its state and the subscriptions of its
// current ad object, the calls that answer optional callbacks, and their messages.
namespace quillon::adweave::adapter {

template <class SdkAd>
struct AdSlot {
    std::shared_ptr<SdkAd> ad;
    AdState state = AdState::NotLoaded;
    std::vector<engine::Subscription> subscriptions;

    // Destroys the SDK object and drops its handlers; true when there was one.
    bool Release() {
        subscriptions.clear();
        if (!ad) {
            return false;
        }
        std::exchange(ad, nullptr)->Destroy();
        return true;
    }
};

inline void Answer(const AdLoadCallback& callbacks, bool success, std::string message) {
    if (callbacks) {
        callbacks(success, std::move(message));
    }
}

inline void Report(const AdInteractionCallback& callbacks, AdEventType eventType,
                   std::string message) {
    if (callbacks) {
        callbacks(eventType, std::move(message));
    }
}

// A message of the adapter about a format: in `format`, {0} is the network and {1} the format.
inline std::string Say(const IAdNetwork& network, std::string_view format, AdType adType) {
    return fmt::format(fmt::runtime(format), NameOf(&network), NameOf(adType));
}

// The answer of Initialize while the network's SDK already runs.
inline void AnswerAlreadyInitialized(const IAdNetwork& network,
                                     const InitializeCallback& onComplete) {
    if (onComplete) {
        onComplete(true, fmt::format("{0} is already initialized.", NameOf(&network)));
    }
}

}  // namespace quillon::adweave::adapter
