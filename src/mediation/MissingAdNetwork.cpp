/*
 * Answers a start, a load or a show at once with a failure, inside the call, so no caller waits
 * for a callback.
 */
#include "mediation/MissingAdNetwork.h"

#include <fmt/format.h>

namespace quillon::adweave {

void MissingAdNetwork::Initialize(int32_t, InitializeCallback onComplete) {
    onComplete(false, fmt::format("{0} has no adapter in this build.", engine::ToString(network_)));
}

// The message must not hold "already", which would tell the caller that an ad is loaded or on its
// way.
void MissingAdNetwork::RequestAd(AdType adType, AdLoadCallback callbacks) {
    callbacks(false, fmt::format("[{0}] - [{1}] is not supported by this network.",
                                 engine::ToString(network_), engine::ToString(adType)));
}

void MissingAdNetwork::ShowAd(AdType, AdInteractionCallback callbacks) {
    callbacks(AdEventType::AdFailedToShow,
              fmt::format("{0} has no adapter in this build.", engine::ToString(network_)));
}

}  // namespace quillon::adweave
