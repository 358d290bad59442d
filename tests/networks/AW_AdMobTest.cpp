/*
 * Drives the AdMob adapter against the sandbox ad SDK and compares the exact texts, events and
 * states it reports. The fixture starts one adapter with priority 0 and steps simulated time; the
 * tests then request, show, hide or destroy ads through it. Load answers and show events are
 * gathered in an Answers object, in the order they arrive, so that whole sequences can be
 * compared. What the sandbox SDK does is scripted through the shared AdsConfig(), which has to be
 * changed before the call it is meant to affect.
 */
#include <gtest/gtest.h>

#include "networks/AW_AdMob.h"
#include "networks/SandboxAdTestSupport.h"
#include "platform/engine/GameObject.h"
#include "platform/sdk/AdObject.h"
#include "platform/sdk/SandboxAds.h"
#include "platform/ui/UiDriver.h"
#include "support/TestProcess.h"

namespace {

using namespace networks_test;
using engine::sdk::SandboxAnswer;
using quillon::adweave::AdState;
using quillon::adweave::AdType;
using quillon::adweave::AW_AdMob;

class AW_AdMobTest : public testing_support::TestProcess {
protected:
    void SetUp() override {
        TestProcess::SetUp();
        // The expected texts quote ad unit ids such as am-inter, so the ids are set before the
        // adapter starts.
        SetSandboxIds();
        adMob_.Initialize(
            0, [this](bool ok, const AdMessage& m) { started_.emplace_back(ok, m.value_or("")); });
        // Gives the SDK's answer time to arrive, so that started_ is filled before a test body
        // runs.
        Advance(1);
    }

    // Loads a type and waits for the answer.
    void Load(AdType type, Answers& answers) {
        adMob_.RequestAd(type, answers.Load());
        Advance(1);
    }

    // A fatal assertion leaves only this helper, not the calling test, so a failed click is
    // recorded and the test then runs on.
    void Click(const char* path) {
        ASSERT_EQ(engine::UiDriver::Click(path), engine::UiResult::Done) << path;
    }

    AW_AdMob adMob_;
    // One entry per answered start, in order; a missing message is stored as empty text.
    std::vector<std::pair<bool, std::string>> started_;
};

TEST_F(AW_AdMobTest, StartsOnceAndAnswersLaterStartsAtOnce) {
    ASSERT_EQ(started_.size(), 1u);
    EXPECT_EQ(started_[0],
              std::make_pair(true, std::string("[ADMOB] Initialization successful. Priority "
                                               "was set to 0")));
    // No time passes after this second start, so its answer must have arrived by the time the call
    // returns. Priority 3 does not show up in the text, because an adapter that is already running
    // does not start again.
    adMob_.Initialize(
        3, [this](bool ok, const AdMessage& m) { started_.emplace_back(ok, m.value_or("")); });
    EXPECT_EQ(started_.back(), std::make_pair(true, std::string("ADMOB is already initialized.")));
}

TEST_F(AW_AdMobTest, AFailingSdkReportsTheFailedStart) {
    // Failing needs an adapter of its own: the fixture's one has already started and would only
    // answer that it is initialized.
    engine::sdk::AdsConfig().admob.init = SandboxAnswer::Fail;
    AW_AdMob other;
    // An empty optional means that no answer came, which is different from an answer that reports
    // failure.
    std::optional<std::pair<bool, std::string>> answer;
    other.Initialize(2, [&](bool ok, const AdMessage& m) { answer.emplace(ok, m.value_or("")); });
    Advance(1);
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer,
              std::make_pair(false, std::string("[ADMOB] Initialization failed: Priority was "
                                                "set to 2")));
    EXPECT_FALSE(other.IsInitialized());
}

TEST_F(AW_AdMobTest, RefusesBannersAndRepeatedRequests) {
    Answers answers;
    // Requests for these two types are turned down. The medium rectangle is loaded through ShowAd
    // instead, as a later test shows.
    adMob_.RequestAd(AdType::Banner, answers.Load());
    adMob_.RequestAd(AdType::MediumRectangle, answers.Load());
    adMob_.RequestAd(AdType::Interstitial, answers.Load());
    // No time has passed since the first interstitial request, so that one is still pending and
    // this one is refused as a duplicate. The refusal therefore comes before the first request's
    // success in the expected list.
    adMob_.RequestAd(AdType::Interstitial, answers.Load());
    Advance(1);
    // By now the interstitial is loaded, so the same call is refused for another reason: an ad is
    // already available.
    adMob_.RequestAd(AdType::Interstitial, answers.Load());
    const std::vector<std::pair<bool, std::string>> expected{
        {false, "[ADMOB] - [Banner] is not supported by this network."},
        {false, "[ADMOB] - [MediumRectangle] is not supported by this network."},
        {false, "[ADMOB] - [Interstitial] load request already in queue."},
        {true, "[ADMOB] Interstitial loaded successfully for ad unit [am-inter]"},
        {false, "[ADMOB] - [Interstitial] already available"},
    };
    EXPECT_EQ(answers.loads, expected);
    // The refused request leaves the state at NotLoaded, not Failed.
    EXPECT_EQ(adMob_.GetAdState(AdType::Banner), AdState::NotLoaded);
    EXPECT_TRUE(Captured().Contains("[ADWEAVE] [ADMOB] Requesting Interstitial"));
}

TEST_F(AW_AdMobTest, LoadFailuresFollowTheUnitScript) {
    struct Case {
        SandboxAnswer answer;
        std::string text;
    };
    const std::vector<Case> cases{
        {SandboxAnswer::Fail,
         "[ADMOB] Failed to load RewardedVideo with error [No fill] for ad "
         "unit [am-rewarded]"},
        {SandboxAnswer::Empty,
         "[ADMOB] Failed to load RewardedVideo with no error message for ad unit [am-rewarded]"},
    };
    for (const Case& c : cases) {
        // Replaces the whole unit script before each request, so the unit answers as this case
        // asks. Empty stands for a failure without an error text, which has a message of its own.
        engine::sdk::AdsConfig().admob.units = {{"am-rewarded", c.answer}};
        Answers answers;
        // The second case requests a type whose last load ended in Failed, so this also shows that
        // a failed load does not block a new one.
        Load(AdType::RewardedVideo, answers);
        ASSERT_EQ(answers.loads.size(), 1u);
        EXPECT_EQ(answers.loads[0], std::make_pair(false, c.text));
        EXPECT_EQ(adMob_.GetAdState(AdType::RewardedVideo), AdState::Failed);
    }
}

TEST_F(AW_AdMobTest, AShownInterstitialReportsItsEventsUntilTheCloseButton) {
    // With 0 the sandbox ad does not close by itself, which leaves time to click the label before
    // the close button ends it.
    engine::sdk::AdsConfig().admob.show.closeAfter = 0;
    Answers answers;
    Load(AdType::Interstitial, answers);
    adMob_.ShowAd(AdType::Interstitial, answers.Events());
    Advance(1);
    EXPECT_EQ(adMob_.GetAdState(AdType::Interstitial), AdState::Showing);
    Click("SandboxAd/Label");
    Click("SandboxAd/CloseButton");
    RunFrames(2);
    EXPECT_EQ(engine::FindObject("SandboxAd"), nullptr);
    const std::vector<std::pair<AdEventType, std::string>> expected{
        {AdEventType::AdShown, "[ADMOB] Interstitial shown for ad unit: am-inter"},
        {AdEventType::AdPaid, "[ADMOB] Interstitial paid event for ad unit: am-inter"},
        {AdEventType::AdClicked, "[ADMOB] Interstitial clicked for ad unit: am-inter"},
        {AdEventType::AdClosed, "[ADMOB] Interstitial closed for ad unit: am-inter"},
    };
    EXPECT_EQ(answers.events, expected);
    // Closing does not reset the state: it is still Showing, so a second show without a new load
    // is refused and names that state.
    adMob_.ShowAd(AdType::Interstitial, answers.Events());
    EXPECT_TRUE(answers.Has(AdEventType::AdFailedToShow,
                            "[ADMOB] Interstitial failed to show because it is in Showing state"));
}

TEST_F(AW_AdMobTest, RewardedAdsRewardBeforeTheyCloseByThemselves) {
    for (const AdType type : {AdType::RewardedVideo, AdType::RewardedInterstitial}) {
        Answers answers;
        Load(type, answers);
        adMob_.ShowAd(type, answers.Events());
        // Six seconds are enough for the sandbox ad to give its reward and close without a click.
        Advance(6);
        // Protects the index below: size() is unsigned, so with one event size() - 2 would wrap
        // round to a huge number instead of going negative.
        ASSERT_GE(answers.events.size(), 2u);
        // Only the last two events are compared, as the order of reward before close is what
        // matters here; the events before them are left open.
        EXPECT_EQ(answers.events[answers.events.size() - 2].first, AdEventType::AdRewarded);
        EXPECT_EQ(answers.events.back().first, AdEventType::AdClosed);
    }
}

TEST_F(AW_AdMobTest, PresentationFailuresReportAdFailedToShow) {
    // The load still succeeds under this setting; the error strikes when the loaded ad is
    // presented.
    engine::sdk::AdsConfig().admob.show.showError = "Activity gone";
    for (const AdType type : {AdType::AppOpen, AdType::Interstitial}) {
        Answers answers;
        Load(type, answers);
        adMob_.ShowAd(type, answers.Events());
        RunFrames(2);
        const std::string name(engine::ToString(type));
        const std::string unit = type == AdType::AppOpen ? "am-appopen" : "am-inter";
        EXPECT_TRUE(answers.Has(
            AdEventType::AdFailedToShow,
            "[ADMOB] " + name + " failed to show with error [Activity gone] for ad unit: " + unit))
            << name;
    }
    // A failed presentation uses up the ad: the state ends as Destroyed, not as Loaded or Failed.
    EXPECT_EQ(adMob_.GetAdState(AdType::Interstitial), AdState::Destroyed);
}

TEST_F(AW_AdMobTest, ShowingWithNothingLoadedNamesTheState) {
    Answers answers;
    adMob_.ShowAd(AdType::RewardedVideo, answers.Events());
    // Hiding an interstitial is logged as not supported, and the state checked below still moves
    // to Hidden.
    adMob_.HideAd(AdType::Interstitial, answers.Events());
    EXPECT_TRUE(
        answers.Has(AdEventType::AdFailedToShow,
                    "[ADMOB] RewardedVideo failed to show because it is in NotLoaded state"));
    EXPECT_TRUE(
        Captured().Contains("[ADWEAVE] [ADMOB] HideAd not supported for ad type: "
                            "Interstitial"));
    EXPECT_EQ(adMob_.GetAdState(AdType::Interstitial), AdState::Hidden);
    // A type the adapter does not know gives Unsupported plus a log line, whereas a known but
    // refused type such as Banner gives NotLoaded.
    EXPECT_EQ(adMob_.GetAdState(AdType::Spotlight), AdState::Unsupported);
    EXPECT_TRUE(
        Captured().Contains("[ADWEAVE] [ADMOB] GetAdState not supported for ad type: Spotlight"));
}

TEST_F(AW_AdMobTest, TheMediumRectangleLoadsOnShowAndIsReShownWithoutNewHandlers) {
    Answers answers;
    adMob_.ShowAd(AdType::MediumRectangle, answers.Events());
    // Asked again before the first load has answered; the count of loads below shows that this
    // does not add one of its own.
    adMob_.ShowAd(AdType::MediumRectangle, answers.Events());
    Advance(1);
    EXPECT_EQ(adMob_.GetAdState(AdType::MediumRectangle), AdState::Shown);
    adMob_.ShowAd(AdType::MediumRectangle, answers.Events());  // loads the same view again
    Advance(1);
    adMob_.HideAd(AdType::MediumRectangle, answers.Events());
    adMob_.ShowAd(AdType::MediumRectangle, answers.Events());
    size_t loaded = 0;
    // A load started by ShowAd reports through the event callback, so its success text is looked
    // for among the events. The comparison adds 1 for a match and 0 otherwise. If the second load
    // attached its handlers to the reused view again, its answer would come twice and the total
    // would be 3.
    for (const auto& [event, text] : answers.events) {
        loaded += text == "[ADMOB] MediumRectangle loaded successfully for ad unit [am-mrec]";
    }
    EXPECT_EQ(loaded, 2u);  // one per load, not one per show
    EXPECT_TRUE(answers.Has(AdEventType::AdShown,
                            "[ADMOB] MediumRectangle is already showing. No need to show again."));
    EXPECT_TRUE(
        answers.Has(AdEventType::AdHidden, "[ADMOB] MediumRectangle hidden for ad unit: am-mrec"));
    EXPECT_TRUE(
        answers.Has(AdEventType::AdShown, "[ADMOB] MediumRectangle re-shown for ad unit: am-mrec"));
    adMob_.DestroyAd(AdType::MediumRectangle, answers.Events());
    EXPECT_TRUE(answers.Has(AdEventType::AdDestroyed,
                            "[ADMOB] MediumRectangle destroyed for ad unit: am-mrec"));
}

TEST_F(AW_AdMobTest, AnAppOpenAdExpiresFourHoursAfterItLoaded) {
    Answers answers;
    Load(AdType::AppOpen, answers);
    EXPECT_TRUE(adMob_.IsAdAvailable(AdType::AppOpen));
    // Moves the unscaled clock directly instead of using Advance, so the whole timeout passes
    // without running the frames in between.
    Process().TimeNow().unscaledTime += AW_AdMob::APPOPEN_TIMEOUT;
    EXPECT_FALSE(adMob_.IsAdAvailable(AdType::AppOpen));
    // An ad that had not expired would have this request refused as already available; the expired
    // one is replaced by a fresh load.
    Load(AdType::AppOpen, answers);
    EXPECT_EQ(answers.loads.back().first, true);
    EXPECT_TRUE(adMob_.IsAdAvailable(AdType::AppOpen));
}

TEST_F(AW_AdMobTest, TheNativeOverlaySizeUsesTheDisplayDensity) {
    struct Case {
        float dpi;
        int32_t width;
        int32_t height;
    };
    // The sizes follow from 1080 by 960 pixels divided by dpi / 160. At 420 dpi the divisor is
    // 2.625, which gives 411.4 and 365.7, rounded to 411 and 366. A dpi of 0 cannot be used as a
    // divisor, so the pixel sizes stay as they are.
    for (const Case c : {Case{420, 411, 366}, Case{0, 1080, 960}}) {
        engine::sdk::AdsConfig().display.dpi = c.dpi;
        Answers answers;
        Load(AdType::NativeOverlay, answers);
        adMob_.ShowAd(AdType::NativeOverlay, answers.Events());
        RunFrames(2);
        EXPECT_TRUE(answers.Has(AdEventType::AdShown,
                                "[ADMOB] NativeOverlay shown for ad unit: am-native"));
        const auto overlays = engine::sdk::LiveOverlays();
        ASSERT_EQ(overlays.size(), 1u);
        EXPECT_EQ(overlays[0]->Width(), c.width);
        EXPECT_EQ(overlays[0]->Height(), c.height);
        // Needed by the next round, which expects exactly one live overlay. The empty callback
        // shows that the event handler is optional here.
        adMob_.DestroyAd(AdType::NativeOverlay, {});
    }
}

}  // namespace
