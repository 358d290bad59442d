#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "mediation/AdCallbacks.h"

namespace quillon::adweave {

// The privacy-consent flow; it runs before anything else of the mediation layer.
class IPrivacyConsent {
public:
    virtual ~IPrivacyConsent() = default;
    // Runs the consent flow and reports once.
    virtual void Initialize(
        std::function<void(bool success, const AdMessage& message)> onComplete) = 0;
    virtual void ShowConsent() = 0;
    virtual bool IsConsentRequired() const = 0;
    virtual std::optional<std::string> GetTCFString() const = 0;
    virtual bool GetConsentState() const = 0;
};

// The app-tracking prompt.
class IAppTracking {
public:
    virtual ~IAppTracking() = default;
    virtual void Initialize(
        std::function<void(int32_t value, const AdMessage& message)> onComplete) = 0;
};

// The analytics service behind the mediation object's analytics calls.
class IGameAnalytics {
public:
    virtual ~IGameAnalytics() = default;
    virtual void Initialize() = 0;
    virtual void GenericDesignEvent(const std::string& eventName) = 0;
    virtual void GenericProgressionStart(const std::string& eventName) = 0;
    virtual void GenericProgressionComplete(const std::string& eventName) = 0;
    virtual void GenericProgressionFail(const std::string& eventName) = 0;
    virtual void ProgressionStart(const std::string& eventName, int32_t index) = 0;
    virtual void ProgressionComplete(const std::string& eventName, int32_t index) = 0;
    virtual void ProgressionFail(const std::string& eventName, int32_t index) = 0;
    // Resources gained (source) and spent (sink), as given.
    virtual void ResourceAddedEvent(const std::string& currency, float amount,
                                    const std::string& resourceType, const std::string& itemId) = 0;
    virtual void ResourceSpentEvent(const std::string& currency, float amount,
                                    const std::string& resourceType, const std::string& itemId) = 0;
    // Ad design events: eventType as given ("show", "fail", …), the placement in lower case.
    virtual void BannerEvent(const std::string& eventType, const std::string& placement) = 0;
    virtual void AppOpenEvent(const std::string& eventType, const std::string& placement) = 0;
    virtual void MRECEvent(const std::string& eventType, const std::string& placement) = 0;
    virtual void InterstitialEvent(const std::string& eventType, const std::string& placement) = 0;
    virtual void RewardedVideoEvent(const std::string& eventType, const std::string& placement) = 0;
    virtual void QuillonAdDisplayed(const std::string& appName) = 0;
    virtual void QuillonAdClicked(const std::string& appName) = 0;
};

// The makers' cross-promotion spotlight.
class ICrossPromotion {
public:
    virtual ~ICrossPromotion() = default;
    virtual void Initialize() = 0;
    virtual bool IsSpotlightReady() const = 0;
    virtual void ShowAd() = 0;
    virtual void HideAd() = 0;
    // Loads the next campaign after the given seconds.
    virtual void RequestAd(double delaySeconds) = 0;
};

}  // namespace quillon::adweave
