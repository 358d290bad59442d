/*
 * Plays a consent platform whose answers come from the sandbox configuration. Start schedules
 * Load, which raises either an error or a ping and opens the dialog if an answer is needed.
 * ShowDialog schedules Answer, which stores the record and then raises the four consent events.
 * The events and the dialog counter live in one slot per process, while the answer itself is read
 * from disk whenever it is needed.
 */
#include "platform/sdk/ConsentPlatform.h"

#include <fmt/format.h>

#include "platform/engine/Log.h"
#include "platform/engine/Process.h"
#include "platform/io/AtomicFile.h"
#include "platform/sdk/SandboxAds.h"
#include "platform/sdk/SdkTimer.h"
#include "platform/services/RecordFile.h"

namespace engine::sdk {

namespace {

constexpr const char* kSandboxTcString = "CSANDBOX.YAAAAAAAAAAA";
constexpr const char* kSandboxAdditionalConsent = "1~";
constexpr const char* kSandboxCcpaString = "1YNN";

// Start sets the flag that ForceDisplay and GetTcString check before doing anything.
struct ConsentSlot {
    Event<const PingResult&> loaded;
    Event<const std::string&> error;
    Event<const PingResult&> dialogShown;
    Event<bool> iabVendorConsent;
    Event<bool> nonIabVendorConsent;
    Event<const std::string&> additionalConsent;
    Event<const std::string&> ccpaConsent;
    bool started = false;
    uint64_t dialogs = 0;  // the answer belongs to the latest dialog only
};

ConsentSlot& Slot() {
    return Process::Current().State<ConsentSlot>();
}

std::filesystem::path RecordPath() {
    return Process::Current().DataFolder() / kConsentRecordFile;
}

ConsentRecord ReadRecord() {
    ConsentRecord record;
    std::string error;
    if (!services::ReadRecordFile(RecordPath(), record, error)) {
        LogError(
            fmt::format("{0} unreadable, consent asked again: {1}", kConsentRecordFile, error));
    }
    return record;
}

// With two dialogs open in turn, the answer scheduled for dialog 1 finds the counter at 2 and
// returns, so only dialog 2 is answered.
void Answer(uint64_t dialog) {
    ConsentSlot& slot = Slot();
    if (dialog != slot.dialogs) {
        return;
    }
    const bool gdprApplies = AdsConfig().consent.gdprApplies;
    const ConsentRecord record{true, kSandboxTcString};
    // The record is written before the events are raised, so a handler that calls GetTcString
    // reads the new answer. A failed write is logged and the events still go out.
    if (!WriteFileAtomically(RecordPath(), WriteRecordText(record))) {
        LogError(fmt::format("{0} not written", kConsentRecordFile));
    }
    slot.iabVendorConsent.Raise(gdprApplies);
    slot.nonIabVendorConsent.Raise(gdprApplies);
    slot.additionalConsent.Raise(kSandboxAdditionalConsent);
    slot.ccpaConsent.Raise(kSandboxCcpaString);
}

void ShowDialog() {
    const ConsentSandbox config = AdsConfig().consent;
    const uint64_t dialog = ++Slot().dialogs;
    Slot().dialogShown.Raise(PingResult{config.gdprApplies, true});
    // Without consent the dialog stays unanswered: nothing is stored and no consent event follows.
    if (config.userConsents) {
        After(config.answerDelay, [dialog] { Answer(dialog); });
    }
}

void Load() {
    const ConsentSandbox config = AdsConfig().consent;
    if (!config.loadError.empty()) {
        Slot().error.Raise(config.loadError);
        return;
    }
    // The stored record matters only where consent rules apply. Elsewhere the ping carries false
    // for both values and no dialog opens, so the consent events come only after ForceDisplay.
    const bool ask = config.gdprApplies && !ReadRecord().answered;
    Slot().loaded.Raise(PingResult{config.gdprApplies, ask});
    if (ask) {
        ShowDialog();
    }
}

}  // namespace

std::string PingResult::ToString() const {
    return fmt::format("gdprApplies: {0}, dialogShown: {1}", gdprApplies, dialogShown);
}

Event<const PingResult&>& ConsentPlatform::OnLoaded() {
    return Slot().loaded;
}
Event<const std::string&>& ConsentPlatform::OnError() {
    return Slot().error;
}
Event<const PingResult&>& ConsentPlatform::OnDialogShown() {
    return Slot().dialogShown;
}
Event<bool>& ConsentPlatform::OnIabVendorConsent() {
    return Slot().iabVendorConsent;
}
Event<bool>& ConsentPlatform::OnNonIabVendorConsent() {
    return Slot().nonIabVendorConsent;
}
Event<const std::string&>& ConsentPlatform::OnAdditionalConsent() {
    return Slot().additionalConsent;
}
Event<const std::string&>& ConsentPlatform::OnCcpaConsent() {
    return Slot().ccpaConsent;
}

// The sandbox serves every account and has no advertising-identifier prompt.
void ConsentPlatform::Start(const std::string& /*publisherCode*/, bool /*showIdfaPrompt*/) {
    // Set at once, not after the latency, so ForceDisplay and GetTcString already work while the
    // platform is loading.
    Slot().started = true;
    After(AdsConfig().consent.latency, Load);
}

void ConsentPlatform::ForceDisplay() {
    if (Slot().started) {
        ShowDialog();
    }
}

std::optional<std::string> ConsentPlatform::GetTcString() {
    if (!Slot().started) {
        return std::nullopt;
    }
    // Once started, a record without an answer gives an empty string, not nullopt.
    return ReadRecord().tcString;
}

}  // namespace engine::sdk
