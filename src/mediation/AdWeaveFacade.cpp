/*
 * Passes calls made on the mediation object to the service behind them: analytics, cross-promotion
 * or privacy consent. Each service may be absent, and every path that uses one tests for it first,
 * so the game can call these methods at any stage of start-up. Analytics calls go through one
 * helper that drops them while there is no service; event and placement names are put in lower
 * case on the way. The consent queries answer with false or no value when there is nobody to ask.
 */
#include "mediation/AWLog.h"
#include "mediation/AWSettings.h"
#include "mediation/AdWeave.h"
#include "mediation/MediationTimings.h"
#include "platform/io/Text.h"

// The mediation object's analytics calls, the spotlight and the consent forwarders.
namespace quillon::adweave {

namespace {

// Nothing goes out while no analytics service runs.
template <class... Params, class... Args>
void Forward(IGameAnalytics* analytics, void (IGameAnalytics::*operation)(Params...),
             const Args&... args) {
    // Parameter and argument types are deduced separately, so an argument need only convert to
    // what the operation takes. The arguments are built before this test, so names are converted
    // to lower case even when the call is then dropped.
    if (analytics != nullptr) {
        (analytics->*operation)(args...);
    }
}

// Every ad event below sends its placement through here, so a placement whose name is "AppOpen"
// goes out as "appopen".
std::string Lower(shared::PlacementNames placement) {
    return engine::ToLowerAscii(engine::ToString(placement));
}

}  // namespace

// This and the next four methods are fixed names sent through GenericDesignEvent, so they share
// its handling of a missing service. Changing a text here changes the event name that analytics
// receives.
void AdWeave::PlayButtonEvent() {
    GenericDesignEvent("play_btn");
}

void AdWeave::ShopOpenEvent() {
    GenericDesignEvent("shop_open");
}

void AdWeave::ShopExitEvent() {
    GenericDesignEvent("shop_exit");
}

void AdWeave::GamePauseEvent() {
    GenericDesignEvent("game_paused");
}

void AdWeave::GameResumeEvent() {
    GenericDesignEvent("game_resumed");
}

// Event names go out in lower case.
void AdWeave::GenericDesignEvent(const std::string& eventName) {
    // Forward borrows the pointer for the length of the call; gameAnalytics_ keeps the service.
    Forward(gameAnalytics_.get(), &IGameAnalytics::GenericDesignEvent,
            engine::ToLowerAscii(eventName));
}

void AdWeave::GenericProgressionStart(const std::string& eventName) {
    Forward(gameAnalytics_.get(), &IGameAnalytics::GenericProgressionStart,
            engine::ToLowerAscii(eventName));
}

void AdWeave::GenericProgressionComplete(const std::string& eventName) {
    Forward(gameAnalytics_.get(), &IGameAnalytics::GenericProgressionComplete,
            engine::ToLowerAscii(eventName));
}

void AdWeave::GenericProgressionFail(const std::string& eventName) {
    Forward(gameAnalytics_.get(), &IGameAnalytics::GenericProgressionFail,
            engine::ToLowerAscii(eventName));
}

// The index is passed on unchanged next to the name: ("Level_Start", 3) goes out as "level_start"
// and 3. The same holds for the complete and fail versions.
void AdWeave::ProgressionStart(const std::string& eventName, int32_t index) {
    Forward(gameAnalytics_.get(), &IGameAnalytics::ProgressionStart,
            engine::ToLowerAscii(eventName), index);
}

void AdWeave::ProgressionComplete(const std::string& eventName, int32_t index) {
    Forward(gameAnalytics_.get(), &IGameAnalytics::ProgressionComplete,
            engine::ToLowerAscii(eventName), index);
}

void AdWeave::ProgressionFail(const std::string& eventName, int32_t index) {
    Forward(gameAnalytics_.get(), &IGameAnalytics::ProgressionFail, engine::ToLowerAscii(eventName),
            index);
}

// Unlike event names, the currency, resource type and item id keep their case, so "Gems" and
// "gems" go out as two different texts.
void AdWeave::ResourceAddedEvent(const std::string& currency, float amount,
                                 const std::string& resourceType, const std::string& itemId) {
    Forward(gameAnalytics_.get(), &IGameAnalytics::ResourceAddedEvent, currency, amount,
            resourceType, itemId);
}

// The amount goes out with the sign the caller gave it; what marks it as spent is the operation
// called, not the number.
void AdWeave::ResourceSpentEvent(const std::string& currency, float amount,
                                 const std::string& resourceType, const std::string& itemId) {
    Forward(gameAnalytics_.get(), &IGameAnalytics::ResourceSpentEvent, currency, amount,
            resourceType, itemId);
}

// In this and the other ad format events the event type goes out as given, and just the placement
// is put in lower case.
void AdWeave::AppOpenEvent(const std::string& eventType, shared::PlacementNames placement) {
    Forward(gameAnalytics_.get(), &IGameAnalytics::AppOpenEvent, eventType, Lower(placement));
}

void AdWeave::BannerEvent(const std::string& eventType, shared::PlacementNames placement) {
    Forward(gameAnalytics_.get(), &IGameAnalytics::BannerEvent, eventType, Lower(placement));
}

void AdWeave::MRECEvent(const std::string& eventType, shared::PlacementNames placement) {
    Forward(gameAnalytics_.get(), &IGameAnalytics::MRECEvent, eventType, Lower(placement));
}

void AdWeave::InterstitialEvent(const std::string& eventType, shared::PlacementNames placement) {
    Forward(gameAnalytics_.get(), &IGameAnalytics::InterstitialEvent, eventType, Lower(placement));
}

void AdWeave::RewardedVideoEvent(const std::string& eventType, shared::PlacementNames placement) {
    Forward(gameAnalytics_.get(), &IGameAnalytics::RewardedVideoEvent, eventType, Lower(placement));
}

// Counts the impression without reading its data. Impressions that arrive while there is no
// analytics service are not counted.
void AdWeave::LevelPlayImpressionDataEvent(const engine::sdk::ImpressionData& /*impressionData*/) {
    if (gameAnalytics_) {
        ++levelPlayImpressions_;
    }
}

void AdWeave::GoogleMobileAdsImpressionDataEvent(const engine::sdk::AdValue& /*adValue*/,
                                                 const engine::sdk::ResponseInfo& /*responseInfo*/,
                                                 const std::string& /*adType*/,
                                                 const std::string& /*adUnit*/) {}

// The app name goes out as it is.
void AdWeave::QuillonAdDisplayed(const std::string& appName) {
    Forward(gameAnalytics_.get(), &IGameAnalytics::QuillonAdDisplayed, appName);
}

void AdWeave::QuillonAdClicked(const std::string& appName) {
    Forward(gameAnalytics_.get(), &IGameAnalytics::QuillonAdClicked, appName);
}

void AdWeave::ShowSpotlightAd() {
    // Tested before the manager, so with ads disabled a missing manager gives no warning.
    if (!AWSettings::IsAdvertisementsEnabled()) {
        awlog::Info("Spotlight ad not shown. Ads are disabled.");
        return;
    }
    // The manager is created during network start-up by AttachCrossPromotion, so a call made
    // earlier ends here.
    if (!quillonAds_) {
        awlog::Warning("QuillonAds manager is not initialized, cannot show spotlight ad.");
        return;
    }
    if (quillonAds_->IsSpotlightReady()) {
        quillonAds_->ShowAd();
    } else {
        // No ad is ready, so this call asks for one and does not call ShowAd itself.
        quillonAds_->RequestAd(timings::kSpotlightRequestDelay);
    }
}

// Does not look at the advertisements setting, so a spotlight already on screen can still be taken
// down after ads were disabled.
void AdWeave::HideSpotlightAd() {
    if (quillonAds_) {
        quillonAds_->HideAd();
    }
}

// Does nothing while there is no consent service.
void AdWeave::ShowConsentDialogue() {
    if (privacyConsent_) {
        privacyConsent_->ShowConsent();
    }
}

// False can mean that consent is not required or that no consent service exists; the caller cannot
// tell the two apart.
bool AdWeave::IsConsentRequired() const {
    return privacyConsent_ && privacyConsent_->IsConsentRequired();
}

// A missing service gives an empty optional, not an empty string.
std::optional<std::string> AdWeave::GetTCFConsentString() const {
    return privacyConsent_ ? privacyConsent_->GetTCFString() : std::nullopt;
}

// Without a service the answer is false, so missing information counts as no consent.
bool AdWeave::GetConsentState() const {
    return privacyConsent_ && privacyConsent_->GetConsentState();
}

}  // namespace quillon::adweave
