/*
 * Asks the user for tracking permission and keeps the answer in preferences. Initialize stores the
 * callback first and then raises the request; the platform's answer comes back through
 * AuthorizationTrackingReceived, which saves the status and then calls the callback with a code
 * and a message.
 */
#include "networks/AW_AppTracking.h"

#include <array>
#include <string_view>

#include "platform/engine/Process.h"
#include "platform/io/Preferences.h"
#include "platform/sdk/TrackingPermission.h"

namespace quillon::adweave {

namespace {

// The code handed to the callback can differ from the stored status: status 1 is saved as 1 but
// reported as 3, and status 3 is reported as 1.
struct TrackingAnswer {
    int32_t code;
    std::string_view message;
};

// Indexed by the platform's status; the stored value is the status itself.
constexpr std::array<TrackingAnswer, 4> kAnswers{{
    {0, "AppTracking authorization not determined."},
    {3, "AppTracking authorization restricted."},
    {2, "AppTracking authorization denied."},
    {1, "AppTracking authorization authorized."},
}};

}  // namespace

void AW_AppTracking::Initialize(
    std::function<void(int32_t value, const AdMessage& message)> onComplete) {
    onComplete_ = std::move(onComplete);
    GetAuthorizationFromUser(true);
}

void AW_AppTracking::GetAuthorizationFromUser(bool popup) {
    auto& prefs = engine::Process::Current().Prefs();
    // An earlier answer is kept; 0 is written only when the key does not exist yet.
    if (!prefs.HasKey(kAppTrackingKey)) {
        prefs.SetInt(kAppTrackingKey, 0);
        prefs.Save();
    }
    if (popup) {
        engine::sdk::TrackingPermission::RequestAuthorization(
            [this](int32_t status) { AuthorizationTrackingReceived(status); });
    }
}

void AW_AppTracking::AuthorizationTrackingReceived(int32_t status) {
    if (status < 0 || status >= static_cast<int32_t>(kAnswers.size())) {
        return;
    }
    auto& prefs = engine::Process::Current().Prefs();
    prefs.SetInt(kAppTrackingKey, status);
    prefs.Save();
    const TrackingAnswer& answer = kAnswers[static_cast<size_t>(status)];
    if (onComplete_) {
        onComplete_(answer.code, std::string(answer.message));
    }
}

}  // namespace quillon::adweave
