#include "mediation/AWLog.h"
#include "mediation/AWSettings.h"
#include "mediation/AdWeave.h"
#include "platform/io/Text.h"

// The mediation object's analytics calls, the spotlight and the consent forwarders.
namespace quillon::adweave {

namespace {

// Event names go out in lower case; nothing goes out while no analytics service runs.
template <class... Args>
void Send(IGameAnalytics* analytics, void (IGameAnalytics::*operation)(const std::string&, Args...),
          const std::string& eventName, Args... args) {
    if (analytics != nullptr) {
        (analytics->*operation)(engine::ToLowerAscii(eventName), args...);
    }
}

}  // namespace

void AdWeave::PlayButtonEvent() {
    GenericDesignEvent("play_btn");
}

void AdWeave::ShopOpenEvent() {
    GenericDesignEvent("shop_open");
}

void AdWeave::ShopExitEvent() {
    GenericDesignEvent("shop_exit");
}

void AdWeave::GenericDesignEvent(const std::string& eventName) {
    Send(gameAnalytics_.get(), &IGameAnalytics::GenericDesignEvent, eventName);
}

void AdWeave::GenericProgressionStart(const std::string& eventName) {
    Send(gameAnalytics_.get(), &IGameAnalytics::GenericProgressionStart, eventName);
}

void AdWeave::GenericProgressionComplete(const std::string& eventName) {
    Send(gameAnalytics_.get(), &IGameAnalytics::GenericProgressionComplete, eventName);
}

void AdWeave::GenericProgressionFail(const std::string& eventName) {
    Send(gameAnalytics_.get(), &IGameAnalytics::GenericProgressionFail, eventName);
}

void AdWeave::ProgressionStart(const std::string& eventName, int32_t index) {
    Send(gameAnalytics_.get(), &IGameAnalytics::ProgressionStart, eventName, index);
}

void AdWeave::ProgressionComplete(const std::string& eventName, int32_t index) {
    Send(gameAnalytics_.get(), &IGameAnalytics::ProgressionComplete, eventName, index);
}

void AdWeave::ProgressionFail(const std::string& eventName, int32_t index) {
    Send(gameAnalytics_.get(), &IGameAnalytics::ProgressionFail, eventName, index);
}

// The app name goes out as it is.
void AdWeave::QuillonAdDisplayed(const std::string& appName) {
    if (gameAnalytics_) {
        gameAnalytics_->QuillonAdDisplayed(appName);
    }
}

void AdWeave::QuillonAdClicked(const std::string& appName) {
    if (gameAnalytics_) {
        gameAnalytics_->QuillonAdClicked(appName);
    }
}

void AdWeave::ShowSpotlightAd() {
    if (!AWSettings::IsAdvertisementsEnabled()) {
        awlog::Info("Spotlight ad not shown. Ads are disabled.");
        return;
    }
    if (!quillonAds_) {
        awlog::Warning("QuillonAds manager is not initialized, cannot show spotlight ad.");
        return;
    }
    if (quillonAds_->IsSpotlightReady()) {
        quillonAds_->ShowAd();
    } else {
        quillonAds_->RequestAd(1);
    }
}

void AdWeave::HideSpotlightAd() {
    if (quillonAds_) {
        quillonAds_->HideAd();
    }
}

void AdWeave::ShowConsentDialogue() {
    if (privacyConsent_) {
        privacyConsent_->ShowConsent();
    }
}

bool AdWeave::IsConsentRequired() const {
    return privacyConsent_ && privacyConsent_->IsConsentRequired();
}

std::optional<std::string> AdWeave::GetTCFConsentString() const {
    return privacyConsent_ ? privacyConsent_->GetTCFString() : std::nullopt;
}

bool AdWeave::GetConsentState() const {
    return privacyConsent_ && privacyConsent_->GetConsentState();
}

}  // namespace quillon::adweave
