#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mediation/AdCallbacks.h"
#include "platform/engine/Event.h"

namespace engine::sdk {
struct PingResult;
}

namespace quillon::adweave {

inline constexpr const char* kConsentStateKey = "ConsentState";

// The consent management platform: starts it, reports its first outcome and keeps
// "ConsentState" settled from its consent events.
class AW_InMobiChoice {
public:
    using CompleteCallback = std::function<void(bool success, const AdMessage& message)>;

    static constexpr std::string_view CMPName = "InMobi";
    static constexpr std::string_view kPublisherCode = "p-quillon-sandbox";

    // Calls back once per outcome; later loads and errors are only logged.
    void Initialize(CompleteCallback onComplete);
    void ForceShow();
    std::optional<std::string> GetTCString() const;
    bool IsConsentRequired() const { return isConsentRequired_; }
    bool IsInitialized() const { return initialized_; }

private:
    void Subscribe();
    void OnLoaded(const engine::sdk::PingResult& ping);
    void OnError(const std::string& error);
    void OnDialogShown(const engine::sdk::PingResult& ping);
    void OnConsent(const std::string& message);
    void Report(bool success, const std::string& message);

    bool initialized_ = false;
    bool isConsentRequired_ = false;
    CompleteCallback onComplete_;
    bool reported_ = false;
    std::vector<engine::Subscription> subscriptions_;
};

}  // namespace quillon::adweave
