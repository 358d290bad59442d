#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "platform/engine/Event.h"
#include "platform/io/Record.h"

namespace engine::sdk {

inline constexpr const char* kConsentRecordFile = "sandbox-consent.json";

// What the platform answers when it has loaded or shown its dialog.
struct PingResult {
    bool gdprApplies = false;
    bool dialogShown = false;

    std::string ToString() const;
};

// The user's answer as the platform keeps it on the device.
struct ConsentRecord {
    bool answered = false;
    std::string tcString;

    static constexpr auto Fields() {
        return std::make_tuple(Field("answered", &ConsentRecord::answered),
                               Field("tcString", &ConsentRecord::tcString));
    }
};

// The consent management sandbox: it loads after the configured latency, shows its dialog when
// consent rules apply and nobody has answered on this device, and answers for the user after the
// configured delay. The answer is kept in kConsentRecordFile in the data folder.
class ConsentPlatform {
public:
    static Event<const PingResult&>& OnLoaded();
    static Event<const std::string&>& OnError();
    static Event<const PingResult&>& OnDialogShown();
    static Event<bool>& OnIabVendorConsent();     // gdpr applies
    static Event<bool>& OnNonIabVendorConsent();  // gdpr applies
    static Event<const std::string&>& OnAdditionalConsent();
    static Event<const std::string&>& OnCcpaConsent();

    static void Start(const std::string& publisherCode, bool showIdfaPrompt);
    // Shows the dialog again, whether or not the user has answered before.
    static void ForceDisplay();
    // The stored TCF string; none before the platform has started in this run.
    static std::optional<std::string> GetTcString();
};

}  // namespace engine::sdk
