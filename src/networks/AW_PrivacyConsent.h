/*
 * Puts the IPrivacyConsent contract on top of a consent dialog object that it owns, together with
 * the callback waiting for that object's answer.
 */
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "mediation/AdWeaveServices.h"
#include "networks/AW_InMobiChoice.h"

namespace quillon::adweave {

// The privacy flow on the consent management platform.
class AW_PrivacyConsent : public IPrivacyConsent {
public:
    void Initialize(
        std::function<void(bool success, const AdMessage& message)> onComplete) override;
    void ShowConsent() override;
    std::optional<std::string> GetTCFString() const override;
    bool IsConsentRequired() const override;
    bool GetConsentState() const override;

private:
    AW_InMobiChoice inMobiChoice_;
    // Kept as a member because the answer may arrive after Initialize has returned.
    std::function<void(bool success, const AdMessage& message)> onComplete_;
};

}  // namespace quillon::adweave
