/*
 * Runs the consent flow and the app-tracking query against the sandbox platform and checks both
 * what they report and what they store. Starting the consent flow gives one outcome, as soon as
 * the platform has loaded or failed. The user's answer may come later and then changes the stored
 * ConsentState and the log, but is not reported as a second outcome. App tracking answers within
 * Initialize and turns the platform's status into a code of its own.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "networks/AW_AppTracking.h"
#include "networks/AW_PrivacyConsent.h"
#include "platform/engine/Process.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/Preferences.h"
#include "platform/sdk/ConsentPlatform.h"
#include "platform/sdk/SandboxAds.h"
#include "support/TestProcess.h"

namespace {

using quillon::adweave::AdMessage;
using quillon::adweave::AW_AppTracking;
using quillon::adweave::AW_PrivacyConsent;

class PrivacyConsentTest : public testing_support::TestProcess {
protected:
    // Refers to the shared configuration itself, so changes take effect directly; they have to be
    // made before Start().
    engine::sdk::ConsentSandbox& Sandbox() { return engine::sdk::AdsConfig().consent; }
    engine::Preferences& Prefs() { return Process().Prefs(); }

    // Starts the flow and runs until the platform has loaded.
    void Start() {
        consent_.Initialize(
            [this](bool ok, const AdMessage& m) { outcomes_.emplace_back(ok, m.value_or("")); });
        // Half a second covers the loading but not an answer delayed by three seconds, so a test
        // can look at the state while the dialog is open.
        Advance(0.5);
    }
    // "ConsentState" as the preferences file on disk holds it.
    std::optional<int> StoredOnDisk(const std::string& key) {
        // A second Preferences object on the same file sees only what has been saved. A value
        // changed in memory but not yet written would not be found.
        engine::Preferences onDisk(DataFolder() / "preferences.json");
        // Keeps a key that was never stored apart from a stored 0, which stands for consent not
        // yet settled.
        if (!onDisk.HasKey(key)) {
            return std::nullopt;
        }
        return onDisk.GetInt(key);
    }

    AW_PrivacyConsent consent_;
    std::vector<std::pair<bool, std::string>> outcomes_;
};

TEST_F(PrivacyConsentTest, WithoutGdprConsentIsSettledAtOnceAndStored) {
    EXPECT_TRUE(consent_.GetConsentState());  // never ran on this device
    EXPECT_EQ(consent_.GetTCFString(), std::nullopt);
    Start();
    ASSERT_EQ(outcomes_.size(), 1u);
    EXPECT_EQ(outcomes_[0],
              std::make_pair(true, std::string("[InMobi] Consent form loaded successfully.")));
    // Where GDPR does not apply no answer is needed, so consent is stored as settled during the
    // start.
    EXPECT_EQ(StoredOnDisk("ConsentState"), 1);
    EXPECT_FALSE(consent_.IsConsentRequired());
    EXPECT_TRUE(Captured().Contains(
        "[ADWEAVE] [InMobi] Initializing Consent form with pCode: p-quillon-sandbox"));
}

TEST_F(PrivacyConsentTest, WithGdprTheFlowGoesOnAndTheLaterAnswerSettlesConsent) {
    Sandbox().gdprApplies = true;
    // Start() runs for 0.5 seconds, so the checks before the next Advance see an open dialog: the
    // outcome is already reported and the stored state is still 0. Three more seconds bring the
    // answer, and the state becomes 1.
    Sandbox().answerDelay = 3;
    Start();
    ASSERT_EQ(outcomes_.size(), 1u);
    EXPECT_TRUE(outcomes_[0].first);
    EXPECT_TRUE(consent_.IsConsentRequired());
    EXPECT_EQ(StoredOnDisk("ConsentState"), 0);
    EXPECT_FALSE(consent_.GetConsentState());
    EXPECT_TRUE(
        Captured().Contains("[ADWEAVE] [InMobi] Consent form shown successfully: gdprApplies: "
                            "true, dialogShown: true"));

    Advance(3);
    EXPECT_EQ(StoredOnDisk("ConsentState"), 1);
    EXPECT_TRUE(consent_.GetConsentState());
    EXPECT_TRUE(
        Captured().Contains("[ADWEAVE] [InMobi] Consent form received IAB Vendor consent: True"));
    EXPECT_TRUE(Captured().Contains("[ADWEAVE] [InMobi] Consent form received CCPA consent: 1YNN"));
    EXPECT_NE(consent_.GetTCFString().value_or(""), "");
    EXPECT_EQ(outcomes_.size(), 1u);  // the answer is no second outcome
}

TEST_F(PrivacyConsentTest, AnAnswerGivenBeforeARelaunchIsNotAskedAgain) {
    Sandbox().gdprApplies = true;
    Start();
    Advance(3);
    Relaunch();
    // Set for the second run too, so that the dialog stays away because of the stored answer and
    // not because GDPR no longer applies.
    Sandbox().gdprApplies = true;
    AW_PrivacyConsent again;
    std::vector<bool> outcomes;
    again.Initialize([&](bool ok, const AdMessage&) { outcomes.push_back(ok); });
    Advance(0.5);
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    // The first run logged this same line, so the check relies on the relaunch beginning with an
    // empty captured log.
    EXPECT_FALSE(
        Captured().Contains("[ADWEAVE] [InMobi] Consent form shown successfully: gdprApplies: "
                            "true, dialogShown: true"));
    EXPECT_TRUE(again.GetConsentState());
}

TEST_F(PrivacyConsentTest, ALoadErrorIsAFailedOutcomeWithItsText) {
    Sandbox().gdprApplies = true;
    Sandbox().loadError = "network down";
    Start();
    ASSERT_EQ(outcomes_.size(), 1u);
    EXPECT_EQ(
        outcomes_[0],
        std::make_pair(false, std::string("[InMobi] Consent form failed to load: network down")));
    // Although GDPR applies in the sandbox, a platform that failed to load leaves consent as not
    // required. The stored state is 0, unlike the 1 stored after a successful load without GDPR.
    EXPECT_FALSE(consent_.IsConsentRequired());
    EXPECT_EQ(StoredOnDisk("ConsentState"), 0);
}

TEST_F(PrivacyConsentTest, LaterPlatformEventsAreLoggedNotReportedAgain) {
    Start();
    // Raises the platform's events by hand after the flow has given its outcome. Both must leave
    // the number of outcomes at one, and the late error is only logged.
    engine::sdk::ConsentPlatform::OnLoaded().Raise(engine::sdk::PingResult{false, false});
    engine::sdk::ConsentPlatform::OnError().Raise("late error");
    EXPECT_EQ(outcomes_.size(), 1u);
    EXPECT_TRUE(Captured().Contains("[ADWEAVE] [InMobi] Consent form failed to load: late error"));
}

TEST_F(PrivacyConsentTest, AForcedDialogAsksAgainAndSettlesConsent) {
    Start();
    // Opens the dialog although GDPR does not apply and consent is already settled; the log line
    // therefore shows gdprApplies false together with dialogShown true.
    consent_.ShowConsent();
    Advance(3);
    EXPECT_TRUE(
        Captured().Contains("[ADWEAVE] [InMobi] Consent form shown successfully: gdprApplies: "
                            "false, dialogShown: true"));
    EXPECT_TRUE(
        Captured().Contains("[ADWEAVE] [InMobi] Consent form received additional consent: 1~"));
    EXPECT_EQ(outcomes_.size(), 1u);
}

class AppTrackingTest : public testing_support::TestProcess {};

TEST_F(AppTrackingTest, EachStatusIsStoredAndReportedWithItsCode) {
    struct Case {
        int32_t status;
        int32_t code;
        std::string message;
    };
    // Status and code are not the same numbering: 1 and 3 change places, so restricted (1) is
    // reported as 3 and authorized (3) as 1, while 0 and 2 stay the same.
    const std::vector<Case> cases{
        {0, 0, "AppTracking authorization not determined."},
        {1, 3, "AppTracking authorization restricted."},
        {2, 2, "AppTracking authorization denied."},
        {3, 1, "AppTracking authorization authorized."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        engine::sdk::AdsConfig().trackingStatus = c.status;
        std::vector<std::pair<int32_t, std::string>> reported;
        AW_AppTracking tracking;
        tracking.Initialize(
            [&](int32_t code, const AdMessage& m) { reported.emplace_back(code, m.value_or("")); });
        // No time is advanced, so the report must arrive before Initialize returns, and exactly
        // once.
        EXPECT_EQ(reported, (std::vector<std::pair<int32_t, std::string>>{{c.code, c.message}}));
        // The platform's raw status is stored, not the reported code: for authorized the file
        // holds 3 while the callback gets 1. The default of -1 would reveal a missing key.
        EXPECT_EQ(engine::Preferences(DataFolder() / "preferences.json").GetInt("app_tracking", -1),
                  c.status);
    }
}

TEST_F(AppTrackingTest, AnUnknownStatusIsIgnoredAfterTheDefaultIsStored) {
    // Lies outside the known statuses 0 to 3, so there is no code or message to report.
    engine::sdk::AdsConfig().trackingStatus = 7;
    bool called = false;
    AW_AppTracking tracking;
    tracking.Initialize([&](int32_t, const AdMessage&) { called = true; });
    EXPECT_FALSE(called);
    // Without a stored value this would read -1; the 0 shows that the default was written before
    // the unknown status was ignored.
    EXPECT_EQ(Process().Prefs().GetInt("app_tracking", -1), 0);
}

}  // namespace
