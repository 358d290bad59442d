#pragma once

#include <cstdint>
#include <functional>

namespace engine::sdk {

// The platform's app-tracking permission; the sandbox answers at once with the configured
// trackingStatus (0 not determined, 1 restricted, 2 denied, 3 authorized).
class TrackingPermission {
public:
    static void RequestAuthorization(const std::function<void(int32_t status)>& answer);
};

}  // namespace engine::sdk
