#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "mediation/AdCallbacks.h"
#include "mediation/AdState.h"
#include "platform/engine/Event.h"

// What the network adapters share: an ad slot with its state and the subscriptions of its
// current ad object, and the calls that answer optional callbacks.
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

}  // namespace quillon::adweave::adapter
