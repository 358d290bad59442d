/*
 * Declares the analytics implementation that stands behind the IGameAnalytics interface. The
 * public calls cover named events, indexed progress, resource flow, ad events per format and
 * QuillonAd events, and the three private helpers do the sending for the named, progression and
 * QuillonAd groups. The class has no data members, so calls share nothing through the object, but
 * Initialize starts the SDK and belongs before the others.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "mediation/AdWeaveServices.h"

namespace quillon::adweave {

// The analytics service behind the mediation object's analytics calls, on the analytics SDK.
class AW_GameAnalytics : public IGameAnalytics {
public:
    void Initialize() override;
    void GenericDesignEvent(const std::string& eventName) override;
    void GenericProgressionStart(const std::string& eventName) override;
    void GenericProgressionComplete(const std::string& eventName) override;
    void GenericProgressionFail(const std::string& eventName) override;
    void ProgressionStart(const std::string& eventName, int32_t index) override;
    void ProgressionComplete(const std::string& eventName, int32_t index) override;
    void ProgressionFail(const std::string& eventName, int32_t index) override;
    void ResourceAddedEvent(const std::string& currency, float amount,
                            const std::string& resourceType, const std::string& itemId) override;
    void ResourceSpentEvent(const std::string& currency, float amount,
                            const std::string& resourceType, const std::string& itemId) override;
    // In this and the next four methods eventType becomes part of the event id, so its spelling
    // matters; show also sends an extra event without the placement.
    void BannerEvent(const std::string& eventType, const std::string& placement) override;
    void AppOpenEvent(const std::string& eventType, const std::string& placement) override;
    void MRECEvent(const std::string& eventType, const std::string& placement) override;
    void InterstitialEvent(const std::string& eventType, const std::string& placement) override;
    void RewardedVideoEvent(const std::string& eventType, const std::string& placement) override;
    void QuillonAdDisplayed(const std::string& appName) override;
    void QuillonAdClicked(const std::string& appName) override;

private:
    // logLead only words the log line; the SDK receives the event name alone.
    void Design(const std::string& eventName, std::string_view logLead);
    void Progression(const std::string& status, const std::string& eventName, int32_t index);
    void QuillonAd(const std::string& action, const std::string& appName);
};

}  // namespace quillon::adweave
