/*
 * Starts the consent platform and turns its events into one completion callback plus a stored
 * consent state. Initialize saves the callback, connects the handlers and starts the platform; a
 * load or an error then goes through Report, while consent answers go through OnConsent, which
 * settles ConsentState without calling back. That stored value is read at the next load, where it
 * helps decide whether the object counts as initialized.
 */
#include "networks/AW_InMobiChoice.h"

#include <fmt/format.h>

#include "mediation/AWLog.h"
#include "platform/engine/Process.h"
#include "platform/io/Preferences.h"
#include "platform/sdk/ConsentPlatform.h"

namespace quillon::adweave {

namespace {

using engine::sdk::ConsentPlatform;

// Stored at once: a crash before quitting must not ask again.
void SettleConsentState() {
    auto& prefs = engine::Process::Current().Prefs();
    prefs.SetInt(kConsentStateKey, 1);
    prefs.Save();
}

}  // namespace

void AW_InMobiChoice::Initialize(CompleteCallback onComplete) {
    // Only a load with the consent question settled sets this flag, so after an error, or a load
    // with consent still open, a later call starts the platform again.
    if (initialized_) {
        return;
    }
    onComplete_ = std::move(onComplete);
    reported_ = false;
    // Connected before Start, so an event raised during the start is not missed.
    Subscribe();
    awlog::Info(
        fmt::format("[{0}] Initializing Consent form with pCode: {1}", CMPName, kPublisherCode));
    ConsentPlatform::Start(std::string(kPublisherCode), false);
}

void AW_InMobiChoice::Subscribe() {
    // The handlers stay connected across repeated starts; connecting again would run them twice
    // per event.
    if (!subscriptions_.empty()) {
        return;
    }
    subscriptions_.push_back(ConsentPlatform::OnLoaded().Connect(
        [this](const engine::sdk::PingResult& ping) { OnLoaded(ping); }));
    subscriptions_.push_back(
        ConsentPlatform::OnError().Connect([this](const std::string& error) { OnError(error); }));
    subscriptions_.push_back(ConsentPlatform::OnDialogShown().Connect(
        [this](const engine::sdk::PingResult& ping) { OnDialogShown(ping); }));
    subscriptions_.push_back(ConsentPlatform::OnIabVendorConsent().Connect([this](bool gdpr) {
        OnConsent(fmt::format("[{0}] Consent form received IAB Vendor consent: {1}", CMPName,
                              awlog::TrueFalse(gdpr)));
    }));
    subscriptions_.push_back(ConsentPlatform::OnNonIabVendorConsent().Connect([this](bool gdpr) {
        OnConsent(fmt::format("[{0}] Consent form received Non IAB Vendor consent: {1}", CMPName,
                              awlog::TrueFalse(gdpr)));
    }));
    subscriptions_.push_back(
        ConsentPlatform::OnAdditionalConsent().Connect([this](const std::string& consent) {
            OnConsent(fmt::format("[{0}] Consent form received additional consent: {1}", CMPName,
                                  consent));
        }));
    subscriptions_.push_back(
        ConsentPlatform::OnCcpaConsent().Connect([this](const std::string& consent) {
            OnConsent(
                fmt::format("[{0}] Consent form received CCPA consent: {1}", CMPName, consent));
        }));
}

void AW_InMobiChoice::ForceShow() {
    ConsentPlatform::ForceDisplay();
}

std::optional<std::string> AW_InMobiChoice::GetTCString() const {
    return ConsentPlatform::GetTcString();
}

void AW_InMobiChoice::OnLoaded(const engine::sdk::PingResult& ping) {
    isConsentRequired_ = ping.gdprApplies;
    // The question is settled if GDPR does not apply or ConsentState is already 1. If GDPR applies
    // and the state is still 0, the load is reported as a success but initialized_ stays as it
    // was.
    if (!ping.gdprApplies || engine::Process::Current().Prefs().GetInt(kConsentStateKey) == 1) {
        SettleConsentState();
        initialized_ = true;
    }
    Report(true, fmt::format("[{0}] Consent form loaded successfully.", CMPName));
}

void AW_InMobiChoice::OnError(const std::string& error) {
    initialized_ = false;
    Report(false, fmt::format("[{0}] Consent form failed to load: {1}", CMPName, error));
}

void AW_InMobiChoice::OnDialogShown(const engine::sdk::PingResult& ping) {
    awlog::Info(
        fmt::format("[{0}] Consent form shown successfully: {1}", CMPName, ping.ToString()));
}

void AW_InMobiChoice::OnConsent(const std::string& message) {
    SettleConsentState();
    awlog::Info(message);
}

void AW_InMobiChoice::Report(bool success, const std::string& message) {
    if (reported_ || !onComplete_) {
        awlog::Info(message);
        return;
    }
    // Set before the call, so an outcome raised inside the callback is logged and not reported
    // again.
    reported_ = true;
    onComplete_(success, message);
}

}  // namespace quillon::adweave
