/*
 * Forwards the consent flow to inMobiChoice_ and reads the saved consent state straight from the
 * preferences.
 */
#include "networks/AW_PrivacyConsent.h"

#include "platform/engine/Process.h"
#include "platform/io/Preferences.h"

namespace quillon::adweave {

void AW_PrivacyConsent::Initialize(
    std::function<void(bool success, const AdMessage& message)> onComplete) {
    // Stored before the flow starts, so that an answer given during the call below still reaches
    // the caller.
    onComplete_ = std::move(onComplete);
    auto& prefs = engine::Process::Current().Prefs();
    if (!prefs.HasKey(kConsentStateKey)) {
        prefs.SetInt(kConsentStateKey, 0);
        prefs.Save();
    }
    inMobiChoice_.Initialize([this](bool success, const AdMessage& message) {
        if (onComplete_) {
            onComplete_(success, message);
        }
    });
}

void AW_PrivacyConsent::ShowConsent() {
    inMobiChoice_.ForceShow();
}

std::optional<std::string> AW_PrivacyConsent::GetTCFString() const {
    return inMobiChoice_.GetTCString();
}

bool AW_PrivacyConsent::IsConsentRequired() const {
    return inMobiChoice_.IsConsentRequired();
}

// A missing key counts as consent, a stored 1 does too, and any other number does not. A fresh
// install therefore reads true before Initialize and false once Initialize has stored 0.
bool AW_PrivacyConsent::GetConsentState() const {
    const auto& prefs = engine::Process::Current().Prefs();
    return !prefs.HasKey(kConsentStateKey) || prefs.GetInt(kConsentStateKey) == 1;
}

}  // namespace quillon::adweave
