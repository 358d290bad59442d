/*
 * Runs the complete start-up of the mediation layer, from consent through the app-open ad to the
 * network pass, and judges it by its log lines, its network lists and its snapshot. A test first
 * sets how the sandbox SDKs answer, then calls Start() and advances time in steps chosen to land
 * before or after a known event. The sandbox answers are read during start-up, so they have to be
 * in place before Start().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mediation/AdWeaveEvents.h"
#include "mediation/MediationFixture.h"
#include "networks/RegisterSandboxNetworks.h"
#include "platform/engine/Time.h"
#include "platform/sdk/BannerView.h"
#include "platform/sdk/ConsentPlatform.h"
#include "platform/sdk/LevelPlaySdk.h"
#include "platform/sdk/SandboxAds.h"
#include "platform/ui/UiDriver.h"
#include "support/InOrder.h"

namespace {

using namespace mediation_test;
using engine::sdk::SandboxAnswer;

using testing_support::InOrder;

// The mediation layer on the sandbox networks, with consent and analytics doubles.
class SandboxStartupTest : public MediationFixture {
protected:
    void SetUp() override {
        MediationFixture::SetUp();
        quillon::adweave::RegisterSandboxNetworks();
    }

    // One Google configuration that serves AdMob and both LevelPlay instances. The secondary
    // instance gets only an interstitial unit, which is why the tests expect a single live banner,
    // the primary one.
    static AdConfig SandboxConfig() {
        AdConfig config = MediationDoubles::GoogleConfig("[0,1,2]");
        // A reference into config, so the identifiers below end up in the returned value.
        quillon::shared::AdIds& ids = *config.AdIds;
        ids.ISKey = "lp-key";
        ids.ISBannerIdPrimary = "lp-banner";
        ids.ISInterstitialIdPrimary = "lp-inter";
        ids.ISRewardedIdPrimary = "lp-rewarded";
        ids.ISInterstitialIdSecondary = "lp2-inter";
        ids.AdmobAppId = "admob-app";
        ids.AdmobAppOpenid = "am-appopen";
        ids.AdmobInterstitialid = "am-inter";
        ids.AdmobRewardedid = "am-rewarded";
        return config;
    }

    void Start() { MediationDoubles::Initialize(*AdWeave::Instance(), {SandboxConfig()}); }
};

TEST_F(SandboxStartupTest, StartsAdMobWithTheAppOpenAdThenBothLevelPlayInstances) {
    Start();
    Advance(2);
    ASSERT_NE(engine::FindObject("SandboxAd"), nullptr);  // the start-up app-open is up
    // The network pass waits for the app-open ad: while that ad is on screen, the line announcing
    // the two remaining networks must not be there yet.
    EXPECT_FALSE(Captured().Contains("[ADWEAVE] Initializing (2) Ad networks"));
    ASSERT_EQ(engine::UiDriver::Click("SandboxAd/CloseButton"), engine::UiResult::Done);
    Advance(3);

    // The order matters here, not just the presence: AdMob starts on its own ahead of the app-open
    // request, and the remaining two networks are counted separately as 1 and 2 out of 2.
    EXPECT_TRUE(
        InOrder(LayerLines(), {
                                  "Initializing Plugin",
                                  "Initializing AppTracking",
                                  "Initializing Analytics",
                                  "Initializing ADMOB Ad Network]",
                                  "Requesting App Open ad for app startup",
                                  "[ADMOB] Requesting AppOpen",
                                  "Initializing (2) Ad networks",
                                  "Initializing LEVELPLAY_PRIMARY [1 out of 2 Ad Networks]",
                                  "Initializing LEVELPLAY_SECONDARY [2 out of 2 Ad Networks]",
                              }));
    const AdWeave& adWeave = *AdWeave::Instance();
    // AdMob plus the two LevelPlay instances.
    EXPECT_EQ(adWeave.InitializedNetworks().size(), 3u);
    EXPECT_TRUE(adWeave.FailedNetworks().empty());
    const auto banners = engine::sdk::LiveBanners();
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0]->AdUnit(), "lp-banner");
    EXPECT_TRUE(banners[0]->IsVisible());
    // Both instances started; the banner's one impression reached the analytics hook once.
    EXPECT_EQ(engine::sdk::LevelPlaySdk::OnImpressionData().Count(), 1u);
    EXPECT_EQ(adWeave.Snapshot().levelPlayImpressions, 1);
}

// A failed show has to undo what the show began. The loader goes on and off again, the failure is
// reported, and the network pass still follows, so a broken app-open ad does not block start-up.
TEST_F(SandboxStartupTest, AnAppOpenThatFailsToPresentLeavesNeitherTheLoaderNorTheTimeScale) {
    engine::sdk::AdsConfig().admob.show.showError = "Activity gone";
    Start();
    Advance(3);
    EXPECT_TRUE(InOrder(LayerLines(), {
                                          "Showing App Open ad for app startup",
                                          "Toggling Ad loader state to : True",
                                          "Toggling Ad loader state to : False",
                                          "[AdFailedToShow] : [AppOpen] : [ADMOB] AppOpen failed "
                                          "to show with error [Activity gone] for ad unit: "
                                          "am-appopen",
                                          "Initializing (2) Ad networks",
                                      }));
    // A time scale left at another value would slow or stop the game after the failed ad.
    EXPECT_DOUBLE_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(engine::FindObject("SandboxAd"), nullptr);
}

// The wait doubles from 5 to 40 seconds and is then held at 60, where another doubling would give
// 80. The second 60 shows that the limit stays in force.
TEST_F(SandboxStartupTest, ANoFillIsAskedForAgainAfterGrowingDelays) {
    engine::sdk::AdsConfig().admob.show.closeAfter = 1;
    // Only the interstitial unit is refused; the app-open ad still loads and start-up runs its
    // normal course.
    engine::sdk::AdsConfig().admob.units = {{"am-inter", SandboxAnswer::Fail}};
    Start();
    // The sum follows the expected delays, with two seconds for start-up: 197 seconds in all. A
    // change to the delays needs the same change here.
    Advance(2 + 5 + 10 + 20 + 40 + 60 + 60);
    std::vector<std::string> delays;
    const std::string head =
        "[AdFailedToLoad] : [Interstitial] : [ADMOB] Failed to load Interstitial with error [No "
        "fill] for ad unit [am-inter]. It will be requested again after ";
    for (const std::string& line : LayerLines()) {
        if (line.starts_with(head)) {
            // Keeps just the end of the line, such as "5 seconds.", so the comparison shows the
            // whole series at once.
            delays.push_back(line.substr(head.size()));
        }
    }
    EXPECT_EQ(delays, (std::vector<std::string>{"5 seconds.", "10 seconds.", "20 seconds.",
                                                "40 seconds.", "60 seconds.", "60 seconds."}));
}

TEST_F(SandboxStartupTest, AFailingLevelPlayIsRetriedEveryThirtySeconds) {
    engine::sdk::AdsConfig().levelplay.init = SandboxAnswer::Fail;
    engine::sdk::AdsConfig().admob.show.closeAfter = 1;
    Start();
    Advance(10);
    // Counts the primary instance only. The secondary fails as well but logs under its own name.
    const auto attempts = [this] {
        return Captured().Count(
            "[ADWEAVE] [LEVELPLAY_PRIMARY] Initialization failed using app key: lp-key. Priority "
            "was set to 0 - Init failed (508)");
    };
    // The layer logs each failed start as an error line and as its hub event.
    const size_t first = attempts();
    EXPECT_EQ(first, 2u);
    // What the process holds between two retries.
    const auto held = [this] {
        const auto snapshot = AdWeave::Instance()->Snapshot();
        return std::vector<size_t>{
            Process().Routines().Count(), engine::sdk::LevelPlaySdk::OnInitSucceeded().Count(),
            engine::sdk::LevelPlaySdk::OnInitFailed().Count(),
            engine::sdk::LevelPlaySdk::OnImpressionData().Count(), snapshot.pendingRequests.size()};
    };
    // Moves the sampling point to 25 seconds. A first failure within the opening 10 seconds is
    // retried between 30 and 40, so samples at 25, 55 and 85 seconds fall between retries, with
    // exactly one retry from one sample to the next.
    Advance(15);
    const auto before = held();
    Advance(30);
    // One more attempt adds two lines, the error and the hub event.
    EXPECT_EQ(attempts(), first + 2);
    EXPECT_EQ(held(), before);
    Advance(30);
    EXPECT_EQ(attempts(), first + 2 * 2);
    EXPECT_EQ(held(), before);
    // Repeated failures do not add entries: the list still holds each LevelPlay instance once.
    EXPECT_EQ(AdWeave::Instance()->FailedNetworks().size(), 2u);
    EXPECT_LE(engine::sdk::LevelPlaySdk::OnInitSucceeded().Count(), 2u);  // none left behind
}

// Without an answer on consent nothing may start. The error is logged, the privacy flow is
// reported as failed, and neither the plugin nor a network is initialized.
TEST_F(SandboxStartupTest, AConsentLoadErrorStopsBeforeThePlugin) {
    engine::sdk::AdsConfig().consent.loadError = "no connection";
    Start();
    Advance(2);
    EXPECT_TRUE(
        Captured().Contains("[ADWEAVE] [InMobi] Consent form failed to load: no connection"));
    EXPECT_TRUE(
        Captured().Contains("[ADWEAVE] Plugin Initialization failed: Privacy flow failed."));
    EXPECT_FALSE(Captured().Contains("[ADWEAVE] Initializing Plugin"));
    EXPECT_TRUE(AdWeave::Instance()->InitializedNetworks().empty());
}

TEST_F(SandboxStartupTest, LaterConsentEventsStartNothingAgain) {
    engine::sdk::AdsConfig().admob.show.closeAfter = 1;
    Start();
    Advance(5);
    const size_t networks = AdWeave::Instance()->InitializedNetworks().size();
    // Reopening the dialogue and raising both platform events by hand imitates answers that come
    // after the flow has finished. Start-up steps must stay at one run each, and the late error
    // must not turn the earlier success into a failure.
    AdWeave::Instance()->ShowConsentDialogue();
    engine::sdk::ConsentPlatform::OnLoaded().Raise(engine::sdk::PingResult{false, false});
    engine::sdk::ConsentPlatform::OnError().Raise("late error");
    Advance(5);
    EXPECT_EQ(Captured().Count("[ADWEAVE] Initializing Plugin"), 1u);
    EXPECT_EQ(Captured().Count("[ADWEAVE] Initializing AppTracking"), 1u);
    EXPECT_EQ(
        Captured().Count("[ADWEAVE] Plugin Initialization successful: Privacy flow completed."),
        1u);
    EXPECT_FALSE(
        Captured().Contains("[ADWEAVE] Plugin Initialization failed: Privacy flow failed."));
    EXPECT_EQ(AdWeave::Instance()->InitializedNetworks().size(), networks);
    EXPECT_EQ(networks, 3u);
}

TEST_F(SandboxStartupTest, TheSnapshotShowsNetworkStatesLoadedAdsAndRetries) {
    using quillon::adweave::NetworkState;
    using quillon::shared::Networks;
    engine::sdk::AdsConfig().levelplay.init = SandboxAnswer::Fail;
    engine::sdk::AdsConfig().admob.show.closeAfter = 1;
    Start();
    Advance(10);
    const auto snapshot = AdWeave::Instance()->Snapshot();
    ASSERT_EQ(snapshot.networks.size(), 3u);
    for (const auto& network : snapshot.networks) {
        SCOPED_TRACE(engine::ToString(network.network));
        const bool adMob = network.network == Networks::ADMOB;
        EXPECT_EQ(network.state, adMob ? NetworkState::Started : NetworkState::Failed);
        // Ten seconds are too short for the 30-second retry, so the failed networks also stand at
        // one attempt, with the retry still pending.
        EXPECT_EQ(network.attempts, 1);
    }
    EXPECT_TRUE(snapshot.retryPending);
    const auto interstitial =
        std::ranges::find(snapshot.formats, quillon::adweave::AdType::Interstitial,
                          &quillon::adweave::FormatSnapshot::adType);
    ASSERT_NE(interstitial, snapshot.formats.end());
    // AdMob is the only network that started, so it is the only one in the interstitial order,
    // although the configuration names three.
    EXPECT_EQ(interstitial->priority, std::vector<Networks>{Networks::ADMOB});
    EXPECT_EQ(interstitial->loaded, std::vector<Networks>{Networks::ADMOB});
    ASSERT_FALSE(snapshot.recentEvents.empty());
    EXPECT_LE(snapshot.recentEvents.size(), quillon::adweave::AdWeaveEvents::kRecentEventCount);
    const auto lines = snapshot.Lines();
    EXPECT_NE(std::ranges::find(lines, "  ADMOB: started, 1 attempt(s)"), lines.end());
}

// Raises the events directly, without starting the layer. Of the 60 events numbered 0 to 59 the
// list keeps the last 50, so the oldest ten are dropped and number 10 comes first.
TEST_F(SandboxStartupTest, OnlyTheLatestHubEventsAreKept) {
    for (int i = 0; i < 60; ++i) {
        quillon::adweave::AdWeaveEvents::RaisePluginInitializeEvent(true, std::to_string(i));
    }
    const auto recent = quillon::adweave::AdWeaveEvents::RecentEvents();
    ASSERT_EQ(recent.size(), 50u);
    EXPECT_EQ(recent.front(), "Plugin Initialization successful: 10");
    EXPECT_EQ(recent.back(), "Plugin Initialization successful: 59");
}

}  // namespace
