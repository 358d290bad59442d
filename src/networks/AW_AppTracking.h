#pragma once

#include <cstdint>
#include <functional>

#include "mediation/AdWeaveServices.h"

namespace quillon::adweave {

inline constexpr const char* kAppTrackingKey = "app_tracking";

// The app-tracking permission step: asks the platform and stores its answer in "app_tracking".
class AW_AppTracking : public IAppTracking {
public:
    void Initialize(
        std::function<void(int32_t value, const AdMessage& message)> onComplete) override;
    void GetAuthorizationFromUser(bool popup);
    // Statuses outside 0-3 are ignored.
    void AuthorizationTrackingReceived(int32_t status);

private:
    std::function<void(int32_t value, const AdMessage& message)> onComplete_;
};

}  // namespace quillon::adweave
