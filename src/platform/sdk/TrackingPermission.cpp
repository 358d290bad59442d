/*
 * Answers a tracking request inside the call itself, so the callback runs before
 * RequestAuthorization returns.
 */
#include "platform/sdk/TrackingPermission.h"

#include "platform/sdk/SandboxAds.h"

namespace engine::sdk {

void TrackingPermission::RequestAuthorization(const std::function<void(int32_t status)>& answer) {
    answer(AdsConfig().trackingStatus);
}

}  // namespace engine::sdk
