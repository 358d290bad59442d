/*
 * Runs a primary and a secondary LevelPlay adapter side by side against one sandbox SDK and checks
 * that each reports only its own results. The SDK's events and call records are static and so
 * shared by both instances, which is why the tests look for answers that reach the wrong one. The
 * fixture only sets ids and network names. Starting is left to the tests, mostly through
 * StartBoth(), so that the platform, the test mode or a scripted failure can be set first.
 */
#include <gtest/gtest.h>

#include <memory>

#include "networks/AW_LevelPlay.h"
#include "networks/SandboxAdTestSupport.h"
#include "platform/sdk/LevelPlaySdk.h"
#include "platform/sdk/SandboxAds.h"
#include "support/TestProcess.h"

namespace {

using namespace networks_test;
using engine::sdk::SandboxAnswer;
using quillon::adweave::AdState;
using quillon::adweave::AdType;
using quillon::adweave::AW_LevelPlay;
using quillon::shared::Networks;

class AW_LevelPlayTest : public testing_support::TestProcess {
protected:
    void SetUp() override {
        TestProcess::SetUp();
        // With these ids the primary has ad units and the secondary has none, as the refusal test
        // below relies on.
        SetSandboxIds(false);
        // The network name is the prefix of the messages an instance reports, so both are named
        // before any start.
        primary_.SetNetwork(Networks::LEVELPLAY_PRIMARY);
        secondary_.SetNetwork(Networks::LEVELPLAY_SECONDARY);
    }

    // Starts both instances and waits for the SDK.
    void StartBoth() {
        for (AW_LevelPlay* instance : {&primary_, &secondary_}) {
            // The primary starts with priority 1 and the secondary with 2. The callback copies the
            // instance pointer, because the loop variable is gone by the time the SDK answers.
            instance->Initialize(instance == &primary_ ? 1 : 2,
                                 [this, instance](bool ok, const AdMessage& m) {
                                     started_.emplace_back(instance->Network(), ok, m.value_or(""));
                                 });
        }
        Advance(1);
    }

    AW_LevelPlay primary_;
    AW_LevelPlay secondary_;
    // One entry per answered start, tagged with the network, so that an answer delivered to the
    // wrong instance can be seen.
    std::vector<std::tuple<Networks, bool, std::string>> started_;
};

TEST_F(AW_LevelPlayTest, EachInstanceCompletesItsStartExactlyOnce) {
    engine::sdk::AdsConfig().levelplay.init = SandboxAnswer::Fail;
    StartBoth();
    // Switched only after StartBoth() has let time pass, so both instances have already received
    // their failure. The primary then starts again, which a failed start allows.
    engine::sdk::AdsConfig().levelplay.init = SandboxAnswer::Succeed;
    primary_.Initialize(1, [this](bool ok, const AdMessage& m) {
        started_.emplace_back(Networks::LEVELPLAY_PRIMARY, ok, m.value_or(""));
    });
    Advance(1);
    const std::vector<std::tuple<Networks, bool, std::string>> expected{
        {Networks::LEVELPLAY_PRIMARY, false,
         "[LEVELPLAY_PRIMARY] Initialization failed using app key: lp-key. Priority was set to "
         "1 - Init failed (508)"},
        {Networks::LEVELPLAY_SECONDARY, false,
         "[LEVELPLAY_SECONDARY] Initialization failed using app key: lp-key. Priority was set "
         "to 2 - Init failed (508)"},
        {Networks::LEVELPLAY_PRIMARY, true,
         "[LEVELPLAY_PRIMARY] Initialization successful using app key: lp-key. Priority was set "
         "to 1"},
    };
    // Three entries are expected: two failures and the primary's later success. A secondary that
    // was still listening would have added a fourth.
    EXPECT_EQ(started_, expected);  // the primary's success did not complete the secondary
    EXPECT_TRUE(primary_.IsInitialized());
    EXPECT_FALSE(secondary_.IsInitialized());
    // Three starts in all leave a single impression handler, so an impression is not handled more
    // than once.
    EXPECT_EQ(engine::sdk::LevelPlaySdk::OnImpressionData().Count(), 1u);
}

TEST_F(AW_LevelPlayTest, TestModeValidatesAndLaunchesTheTestSuite) {
    // Both settings are made before Initialize, as the validation, the metadata and the test suite
    // launch all belong to the start.
    quillon::adweave::AWSettings::SetTestMode(true);
    quillon::adweave::AWSettings::SetTestSuite(true);
    primary_.Initialize(1, {});
    Advance(1);
    const auto& calls = engine::sdk::LevelPlaySdk::Calls();
    EXPECT_EQ(calls.validations, 1);
    ASSERT_EQ(calls.metaData.size(), 1u);
    EXPECT_EQ(calls.metaData[0],
              std::make_pair(std::string("is_test_suite"), std::string("enable")));
    EXPECT_EQ(calls.testSuiteLaunches, 1);
}

TEST_F(AW_LevelPlayTest, ASecondaryWithoutUnitsRefusesWhileThePrimaryLoads) {
    StartBoth();
    Answers primary;
    Answers secondary;
    for (const AdType type : {AdType::Interstitial, AdType::RewardedVideo}) {
        // The requests of the two instances alternate, with an Answers object for each, so a
        // result sent to the wrong instance would appear in the wrong list.
        primary_.RequestAd(type, primary.Load());
        secondary_.RequestAd(type, secondary.Load());
    }
    Advance(1);
    const std::vector<std::pair<bool, std::string>> refused{
        {false,
         "[LEVELPLAY_SECONDARY] - [Interstitial] cannot be loaded because ad unit id is "
         "empty."},
        {false,
         "[LEVELPLAY_SECONDARY] - [RewardedVideo] cannot be loaded because ad unit id is "
         "empty."},
    };
    EXPECT_EQ(secondary.loads, refused);
    const std::vector<std::pair<bool, std::string>> loaded{
        {true, "[LEVELPLAY_PRIMARY] - [Interstitial] loaded successfully"},
        {true, "[LEVELPLAY_PRIMARY] - [RewardedVideo] loaded successfully"},
    };
    EXPECT_EQ(primary.loads, loaded);
}

// UDP has no identifiers of its own: both instances start on an empty key and load nothing.
TEST_F(AW_LevelPlayTest, OnUdpEveryAdUnitIsEmpty) {
    // Set before the start, because the app key quoted in the start messages depends on the
    // platform.
    quillon::adweave::AWSettings::SetPlatform(quillon::shared::Platforms::UDP);
    StartBoth();
    ASSERT_EQ(started_.size(), 2u);
    EXPECT_EQ(std::get<2>(started_[0]),
              "[LEVELPLAY_PRIMARY] Initialization successful using app key: . Priority was set "
              "to 1");
    Answers answers;
    // No time passes before the check: a missing ad unit is refused within the call, without
    // asking the SDK.
    primary_.RequestAd(AdType::Banner, answers.Load());
    EXPECT_EQ(
        answers.loads,
        (std::vector<std::pair<bool, std::string>>{
            {false,
             "[LEVELPLAY_PRIMARY] - [Banner] cannot be loaded because ad unit id is empty."}}));
}

TEST_F(AW_LevelPlayTest, ALoadedBannerShowsAtOnceAndIsReShownWithoutReloading) {
    quillon::adweave::AWSettings::SetBannerPosition(quillon::adweave::BannerPositions::BOTTOM);
    StartBoth();
    Answers answers;
    primary_.RequestAd(AdType::Banner, answers.Load());
    Advance(1);
    // Nobody has called ShowAd yet. A loaded banner goes on screen by itself, unlike an
    // interstitial or a rewarded video.
    EXPECT_EQ(primary_.GetAdState(AdType::Banner), AdState::Showing);
    // Showing a visible banner is no failure: it gives another AdShown event with a text that says
    // nothing had to be done. The three calls after it are answered at once as well, since no time
    // passes before the checks.
    primary_.ShowAd(AdType::Banner, answers.Events());
    primary_.RequestAd(AdType::Banner, answers.Load());
    primary_.HideAd(AdType::Banner, answers.Events());
    primary_.ShowAd(AdType::Banner, answers.Events());
    const std::vector<std::pair<bool, std::string>> loads{
        {true, "[LEVELPLAY_PRIMARY] - [Banner] loaded successfully"},
        {false, "[LEVELPLAY_PRIMARY] - [Banner] already available"},
    };
    EXPECT_EQ(answers.loads, loads);
    const std::vector<std::pair<AdEventType, std::string>> events{
        {AdEventType::AdShown,
         "[LEVELPLAY_PRIMARY] Banner is already showing. No need to show again."},
        {AdEventType::AdHidden, "[LEVELPLAY_PRIMARY] Banner hidden successfully"},
        {AdEventType::AdShown, "[LEVELPLAY_PRIMARY] Banner shown for ad unit: lp-banner"},
    };
    EXPECT_EQ(answers.events, events);
    // One live banner after a load, a refused request, a hide and a re-show proves that the same
    // view was used throughout.
    ASSERT_EQ(engine::sdk::LiveBanners().size(), 1u);
    EXPECT_EQ(engine::sdk::LiveBanners()[0]->Position(), "bottom");
}

TEST_F(AW_LevelPlayTest, AShownRewardedVideoReportsItsEventsAndIsNotShownTwice) {
    StartBoth();
    Answers answers;
    primary_.RequestAd(AdType::RewardedVideo, answers.Load());
    Advance(1);
    primary_.ShowAd(AdType::RewardedVideo, answers.Events());
    // Long enough for the sandbox video to be shown, give its reward and close by itself.
    Advance(6);
    // The close leaves the state at Showing, so this call is refused with that state until a new
    // ad is loaded.
    primary_.ShowAd(AdType::RewardedVideo, answers.Events());
    const std::vector<std::pair<AdEventType, std::string>> events{
        {AdEventType::AdShown,
         "[LEVELPLAY_PRIMARY] RewardedVideo with adunit (lp-rewarded) shown successfully"},
        {AdEventType::AdRewarded,
         "[LEVELPLAY_PRIMARY] RewardedVideo with adunit (lp-rewarded) rewarded."},
        {AdEventType::AdClosed,
         "[LEVELPLAY_PRIMARY] RewardedVideo with adunit (lp-rewarded) closed."},
        {AdEventType::AdFailedToShow,
         "[LEVELPLAY_PRIMARY] RewardedVideo failed to show because it is in Showing state"},
    };
    EXPECT_EQ(answers.events, events);
}

TEST_F(AW_LevelPlayTest, LoadFailuresAndDestroyedAdsFollowTheSdk) {
    StartBoth();
    // Scripts only the interstitial unit to fail; it is set after the start but before the request
    // that it affects.
    engine::sdk::AdsConfig().levelplay.units = {{"lp-inter", SandboxAnswer::Fail}};
    Answers answers;
    primary_.RequestAd(AdType::Interstitial, answers.Load());
    primary_.RequestAd(AdType::MediumRectangle, answers.Load());
    // The rectangle is destroyed while its load is pending, so its answer must not arrive any
    // more. Of the two requests only the interstitial's failure is left in the list.
    primary_.DestroyAd(AdType::MediumRectangle, answers.Events());  // before it answered
    Advance(1);
    const std::vector<std::pair<bool, std::string>> loads{
        {false,
         "[LEVELPLAY_PRIMARY] - [Interstitial] failed to load with ad unit [lp-inter] and "
         "error: No fill (509)"},
    };
    EXPECT_EQ(answers.loads, loads);
    EXPECT_EQ(primary_.GetAdState(AdType::MediumRectangle), AdState::Destroyed);
    EXPECT_TRUE(answers.Has(AdEventType::AdDestroyed,
                            "[LEVELPLAY_PRIMARY] MediumRectangle destroyed successfully"));
}

TEST_F(AW_LevelPlayTest, OtherTypesAreUnsupportedSilently) {
    // The adapter has not been started here. The line count shows that an unsupported type is not
    // logged, whereas the AdMob adapter logs one.
    const size_t before = Captured().Lines().size();
    EXPECT_EQ(primary_.GetAdState(AdType::AppOpen), AdState::Unsupported);
    Answers answers;
    // The caller still gets an AdFailedToShow event, so staying silent applies to the log and not
    // to the callback.
    primary_.ShowAd(AdType::AppOpen, answers.Events());
    EXPECT_TRUE(answers.Has(AdEventType::AdFailedToShow,
                            "[LEVELPLAY_PRIMARY] AppOpen failed to show because it is in "
                            "Unsupported state"));
    EXPECT_EQ(Captured().Lines().size(), before);
}

}  // namespace
