/*
 * Drives the ad layer with fake networks and simulated time, then reads the fakes' counts of
 * requests, shows and hides, the captured log and the layer's own state. Many tests begin with
 * Started, which leaves loaded ads and an empty log. Load failures are scripted before the layer
 * starts, because its first requests go out during the start. After a show, frames or seconds are
 * run before the count is read. Tests with several independent cases relaunch and build new
 * doubles for each one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/settings/LUMSettings.h"
#include "mediation/AdWeaveEvents.h"
#include "mediation/MediationFixture.h"
#include "mediation/MediationTimings.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "shared/SharedUtils.h"

namespace {

using namespace mediation_test;
using engine::LogLevel;
using quillon::adweave::AdWeaveEvents;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A started layer: AdMob's start-up app-open is over and every network has loaded.
class AdWeaveShowTest : public MediationFixture {
protected:
    AdWeave& Started(std::string priority = "[0,1,2]") {
        AdWeave& adWeave = StartLayer(std::move(priority));
        // The start-up app-open ad appears only if AdMob takes part and had one to show, so both
        // are checked before closing it.
        if (Doubles().HasFake(Networks::ADMOB) &&
            Fake(Networks::ADMOB).shows[AdType::AppOpen] > 0) {
            Fake(Networks::ADMOB).Close(AdType::AppOpen);
        }
        Advance(4);
        // Start-up writes many of the same lines, so the log is emptied to let later checks match
        // only what the test itself caused.
        Captured().Clear();
        return adWeave;
    }

    // Returns the reasons for failed loads of one format in the order they were logged, with the
    // common head cut off. Start-up failures are found only if the log has not been cleared, so
    // the caller uses StartLayer and not Started.
    std::vector<std::string> FailedLoads(AdType adType) {
        std::vector<std::string> texts;
        const std::string head =
            "[ADWEAVE] [AdFailedToLoad] : [" + std::string(engine::ToString(adType)) + "] : ";
        for (const auto& line : Captured().Lines()) {
            if (line.text.starts_with(head)) {
                texts.push_back(line.text.substr(head.size()));
            }
        }
        return texts;
    }
};

TEST_F(AdWeaveShowTest, FailedLoadsAreRetriedAfterGrowingDelays) {
    Doubles().scripts[Networks::LEVELPLAY_PRIMARY] = [](FakeAdNetwork& f) {
        f.loadFailure[AdType::Interstitial] = "no fill";
    };
    StartLayer("[1]");
    // The first failure comes within 0.6 seconds and the retries follow at about 5.6, 15.6, 35.6,
    // 75.6, 135.6 and 195.6, which makes seven failures by 196.6. The wait doubles from 5 to 40
    // and is then held at 60 instead of reaching 80. Each line announces the wait that follows it.
    Advance(0.6 + 5 + 10 + 20 + 40 + 60 + 60 + 1);
    EXPECT_THAT(FailedLoads(AdType::Interstitial),
                ElementsAre("no fill. It will be requested again after 5 seconds.",
                            "no fill. It will be requested again after 10 seconds.",
                            "no fill. It will be requested again after 20 seconds.",
                            "no fill. It will be requested again after 40 seconds.",
                            "no fill. It will be requested again after 60 seconds.",
                            "no fill. It will be requested again after 60 seconds.",
                            "no fill. It will be requested again after 60 seconds."));
}

TEST_F(AdWeaveShowTest, OnlyAnExactAlreadyStopsTheRetriesAndAMissingAdUnitIsNotRetried) {
    struct Case {
        std::string failure;
        bool withoutAdUnit;
        int requestsAfterAMinute;
    };
    // The match is case-sensitive: "already" in lower case ends the chain after one request, while
    // "Already" does not. That second case asks at about 0, 5, 15 and 35 seconds, and the next
    // request would come near 75, so a minute holds four.
    const std::vector<Case> cases = {
        {"[LEVELPLAY_PRIMARY] - [Interstitial] load request already in queue.", false, 1},
        {"Already loading", false, 4},
        {"Ad unit id is empty", true, 1},
    };
    for (const Case& c : cases) {
        // Each case needs a new launch, or the retry chain and counts of the case before would
        // carry over.
        Relaunch();
        MediationDoubles doubles;
        doubles.scripts[Networks::LEVELPLAY_PRIMARY] = [&](FakeAdNetwork& f) {
            f.loadFailure[AdType::Interstitial] = c.failure;
            if (c.withoutAdUnit) {
                f.withoutAdUnit.insert(AdType::Interstitial);
            }
        };
        MediationDoubles::Initialize(*AdWeave::Instance(), {MediationDoubles::GoogleConfig("[1]")});
        Advance(60);
        EXPECT_EQ(doubles.Fake(Networks::LEVELPLAY_PRIMARY).requests[AdType::Interstitial],
                  c.requestsAfterAMinute)
            << c.failure;
        // True for the first case alone: the second keeps retrying, and the third stops because it
        // has no ad unit, without this warning.
        EXPECT_EQ(Captured().Contains(LogLevel::Warning, "[ADWEAVE] " + c.failure),
                  c.requestsAfterAMinute == 1 && !c.withoutAdUnit)
            << c.failure;
    }
}

TEST_F(AdWeaveShowTest, ANewRequestDuringAPendingRetryJoinsTheChain) {
    Doubles().scripts[Networks::LEVELPLAY_PRIMARY] = [](FakeAdNetwork& f) {
        f.loadFailure[AdType::Interstitial] = "no fill";
    };
    AdWeave& adWeave = StartLayer("[1]");
    Advance(1);  // first failure: the retry waits 5 s
    // Five more requests arrive during the five-second wait. If each started its own load or
    // chain, the count would rise well above two.
    for (int i = 0; i < 5; ++i) {
        adWeave.RequestAd(AdType::Interstitial, PlacementNames::LevelComplete);
    }
    // This reaches the retry at about 5.6 seconds but not the next one, due ten seconds later, so
    // the count is the first request plus one retry.
    Advance(5.5);
    EXPECT_EQ(Fake(Networks::LEVELPLAY_PRIMARY).requests[AdType::Interstitial], 2);
}

TEST_F(AdWeaveShowTest, AutoPlacementsShowByPriorityWithFailOver) {
    struct Case {
        std::string priority;
        std::vector<Networks> loaded;
        std::optional<Networks> shownOn;
        std::string line;
    };
    // The first case takes the head of the list. In the second, network 2 has nothing loaded, so
    // network 0 is used ahead of 1. In the third, the only listed network is empty, and AdMob
    // serves although it is not in the list.
    const std::vector<Case> cases = {
        {"[1,0]",
         {Networks::ADMOB, Networks::LEVELPLAY_PRIMARY},
         Networks::LEVELPLAY_PRIMARY,
         "Showing Interstitial on [LEVELPLAY_PRIMARY] based on priority"},
        {"[2,0,1]",
         {Networks::ADMOB, Networks::LEVELPLAY_PRIMARY},
         Networks::ADMOB,
         "Showing Interstitial on [ADMOB] based on priority"},
        {"[1]",
         {Networks::ADMOB},
         Networks::ADMOB,
         "[Fail-over] Showing Interstitial on [ADMOB] because no network in the priority list "
         "had a cached ad."},
    };
    for (const Case& c : cases) {
        Relaunch();
        MediationDoubles doubles;
        for (const Networks n :
             {Networks::ADMOB, Networks::LEVELPLAY_PRIMARY, Networks::LEVELPLAY_SECONDARY}) {
            // Networks outside the case's loaded list fail every interstitial load, so they are
            // started but hold no ad.
            const bool loads = std::ranges::find(c.loaded, n) != c.loaded.end();
            doubles.scripts[n] = [loads](FakeAdNetwork& f) {
                if (!loads) {
                    f.loadFailure[AdType::Interstitial] = "no fill";
                }
            };
        }
        // Every network is started; the document's priority decides the show.
        AdWeave& adWeave = *AdWeave::Instance();
        MediationDoubles::Initialize(adWeave, {MediationDoubles::GoogleConfig("[0,1,2]")});
        RunFrames(5);
        doubles.Fake(Networks::ADMOB).Close(AdType::AppOpen);
        Advance(3);
        // The order is replaced after the start because the document's list also decides which
        // networks are started. Reading digit by digit turns "[2,0,1]" into 2, 0, 1 and skips the
        // brackets and commas; it works for one-digit numbers only.
        AWSettings::Instance()->networkPriority.clear();
        for (char ch : c.priority) {
            if (std::isdigit(ch)) {
                AWSettings::Instance()->networkPriority.push_back(static_cast<Networks>(ch - '0'));
            }
        }
        adWeave.ShowAd(AdType::Interstitial, PlacementNames::LevelComplete);
        Advance(1);
        for (const Networks n : c.loaded) {
            // Every loaded network is checked, so a show on the wrong one, or on two at once, is
            // caught.
            EXPECT_EQ(doubles.Fake(n).shows[AdType::Interstitial], c.shownOn == n ? 1 : 0)
                << c.priority;
        }
        EXPECT_TRUE(Captured().Contains("[ADWEAVE] " + c.line)) << c.priority;
    }
}

// The failure names the placement's network; a number that names none is printed as it is.
TEST_F(AdWeaveShowTest, APlacementNetworkWithoutAnAdFailsTheShowWithoutFailOver) {
    Doubles().scripts[Networks::LEVELPLAY_PRIMARY] = [](FakeAdNetwork& f) {
        f.loadFailure[AdType::Interstitial] = "no fill";
    };
    AdWeave& adWeave = Started("[0,1]");
    for (const auto& [network, printed] :
         {std::pair{Networks::LEVELPLAY_PRIMARY, "LEVELPLAY_PRIMARY"},
          std::pair{static_cast<Networks>(7), "7"}}) {
        SCOPED_TRACE(printed);
        // Naming a network ties the placement to it. The app-open placement is set again as well,
        // because the call supplies the whole set.
        MediationDoubles::SetPlacements({Placement(PlacementNames::AppOpen),
                                         Placement(PlacementNames::LevelComplete, network)});
        adWeave.ShowAd(AdType::Interstitial, PlacementNames::LevelComplete);
        Advance(1);
        // AdMob heads the priority list, yet it must stay unused: falling over to it is only for
        // placements that name no network.
        EXPECT_EQ(Fake(Networks::ADMOB).shows[AdType::Interstitial], 0);
        EXPECT_TRUE(Captured().Contains(
            std::string("[ADWEAVE] [AdFailedToShow] : [Interstitial] : No available Interstitial "
                        "to show for placement LevelComplete and network ") +
            printed));
    }
}

TEST_F(AdWeaveShowTest, ShownFullScreenAdsAreUsedUpAndRequestedAgainAfterCloseOrFailure) {
    AdWeave& adWeave = Started("[0]");
    ASSERT_TRUE(adWeave.IsAdAvailable(AdType::Interstitial));
    adWeave.ShowAd(AdType::Interstitial, PlacementNames::LevelComplete);
    Advance(0.6);
    EXPECT_EQ(Fake(Networks::ADMOB).shows[AdType::Interstitial], 1);
    // The ad counts as used once shown, not when it closes, so a second show cannot pick it up in
    // the meantime.
    EXPECT_FALSE(adWeave.IsAdAvailable(AdType::Interstitial));
    EXPECT_TRUE(adWeave.PauseBackgroundAds());
    Fake(Networks::ADMOB).Close(AdType::Interstitial);
    Advance(3.5);
    // Two requests are the one from the start and the reload after the close.
    EXPECT_EQ(Fake(Networks::ADMOB).requests[AdType::Interstitial], 2);
    EXPECT_TRUE(adWeave.IsAdAvailable(AdType::Interstitial));

    Fake(Networks::ADMOB).failShow.insert(AdType::Interstitial);
    adWeave.ShowAd(AdType::Interstitial, PlacementNames::LevelComplete);
    // No close follows a failed show, so the failure itself must trigger the reload. The wait is
    // longer than the one above because it also covers the show attempt.
    Advance(4.5);
    EXPECT_EQ(Fake(Networks::ADMOB).requests[AdType::Interstitial], 3);
    EXPECT_TRUE(adWeave.IsAdAvailable(AdType::Interstitial));
}

TEST_F(AdWeaveShowTest, ANetworkWhoseAdExpiredIsDroppedAndAskedAgain) {
    AdWeave& adWeave = Started("[0,1]");
    // The network has reported a load, but its ad is no longer usable when the show looks for one.
    Fake(Networks::LEVELPLAY_PRIMARY).expired.insert(AdType::Interstitial);
    adWeave.ShowAd(AdType::Interstitial, PlacementNames::LevelComplete);
    Advance(1);
    EXPECT_EQ(Fake(Networks::ADMOB).shows[AdType::Interstitial], 1);
    // Cleared before the reload, so that the new ad counts as usable.
    Fake(Networks::LEVELPLAY_PRIMARY).expired.clear();
    Advance(4);
    EXPECT_EQ(Fake(Networks::LEVELPLAY_PRIMARY).requests[AdType::Interstitial], 2);
    // AdMob is absent because its interstitial is still open and is requested again only after the
    // close.
    EXPECT_THAT(*adWeave.LoadedAds(AdType::Interstitial),
                ElementsAre(&Fake(Networks::LEVELPLAY_PRIMARY)));
}

TEST_F(AdWeaveShowTest, RewardedVideosShowEvenWithAdsSwitchedOff) {
    AdWeave& adWeave = Started("[0]");
    // The switch is turned off after loading, so both formats have an ad ready and only the switch
    // can hold one back.
    quillon::shared::SharedUtils::Settings().EnableAdvertisements = false;
    adWeave.ShowAd(AdType::RewardedVideo, PlacementNames::FreeCoins);
    adWeave.ShowAd(AdType::Interstitial, PlacementNames::LevelComplete);
    Advance(1);
    EXPECT_EQ(Fake(Networks::ADMOB).shows[AdType::RewardedVideo], 1);
    EXPECT_EQ(Fake(Networks::ADMOB).shows[AdType::Interstitial], 0);
    EXPECT_TRUE(
        Captured().Contains(LogLevel::Warning, "[ADWEAVE] Ads are not enabled for this project."));
}

TEST_F(AdWeaveShowTest, HideDestroyAndStateGoToEveryHolder) {
    AdWeave& adWeave = *AdWeave::Instance();
    // Asking for a state before the layer has started is allowed and gives NotLoaded.
    EXPECT_EQ(adWeave.GetAdState(AdType::Banner), AdState::NotLoaded);
    Started("[1]");
    adWeave.ShowAd(AdType::Banner, PlacementNames::Banner);
    RunFrames(2);
    EXPECT_EQ(adWeave.GetAdState(AdType::Banner), AdState::Showing);
    adWeave.HideAd(AdType::Banner);
    EXPECT_TRUE(Captured().Contains("[ADWEAVE] [AdHidden] : [Banner] : "));
    adWeave.ShowAd(AdType::Banner, PlacementNames::Banner);  // still loaded: no new request
    RunFrames(2);
    EXPECT_EQ(Fake(Networks::LEVELPLAY_PRIMARY).shows[AdType::Banner], 2);
    // Hiding keeps the banner loaded, unlike a full-screen show, which uses its ad up; two shows
    // therefore need one request.
    EXPECT_EQ(Fake(Networks::LEVELPLAY_PRIMARY).requests[AdType::Banner], 1);

    adWeave.DestroyAd(AdType::RewardedVideo);
    // Once the format is destroyed there is no list at all, not an empty one, so callers must
    // check the pointer before reading it.
    EXPECT_EQ(adWeave.LoadedAds(AdType::RewardedVideo), nullptr);
    EXPECT_TRUE(Captured().Contains("[ADWEAVE] [AdDestroyed] : [RewardedVideo] : destroyed"));
    adWeave.RequestAd(AdType::RewardedVideo, PlacementNames::FreeCoins);
    // The new request brings the list back, which is why it can be dereferenced below.
    Advance(1.1);
    EXPECT_THAT(*adWeave.LoadedAds(AdType::RewardedVideo),
                ElementsAre(&Fake(Networks::LEVELPLAY_PRIMARY)));
}

// App-open ads on return to the foreground, the background pause and the loader's time scale.
TEST_F(AdWeaveShowTest, AppOpenOnReturnToTheForegroundUnlessBackgroundAdsArePaused) {
    AdWeave& adWeave = Started("[0]");
    auto& adMob = Fake(Networks::ADMOB);
    // The start-up ad has already been counted, so the later checks are relative to this number.
    const int before = adMob.shows[AdType::AppOpen];

    // A paused game keeps its time scale through an app-open ad.
    engine::Time::SetTimeScale(0);
    // Leaving and returning at once stands for a trip to the background; the return is what asks
    // for the app-open ad.
    engine::Application::SetPaused(true);
    engine::Application::SetPaused(false);
    RunFrames(2);
    ASSERT_EQ(adMob.shows[AdType::AppOpen], before + 1);
    EXPECT_DOUBLE_EQ(engine::Time::timeScale(), quillon::adweave::timings::kLoaderTimeScale);
    EXPECT_TRUE(Captured().Contains("[ADWEAVE] Toggling Ad loader state to : True"));
    adMob.Close(AdType::AppOpen);
    // The scale goes back to the saved value of 0, not to 1, so closing the ad does not set a
    // paused game running.
    EXPECT_DOUBLE_EQ(engine::Time::timeScale(), 0);
    EXPECT_THAT(Doubles().analytics,
                testing::IsSupersetOf({"design:background", "design:foreground"}));

    // Right after a rewarded video, a return shows nothing.
    engine::Time::SetTimeScale(1);
    // Gives AdMob time to load another app-open ad, so that its absence below can only come from
    // the pause.
    Advance(4);
    adWeave.ShowAd(AdType::RewardedVideo, PlacementNames::FreeCoins);
    RunFrames(2);
    adMob.Close(AdType::RewardedVideo);
    engine::Application::SetPaused(true);
    engine::Application::SetPaused(false);
    RunFrames(2);
    // The count stays put because closing the rewarded video still holds background ads back for a
    // short time.
    EXPECT_EQ(adMob.shows[AdType::AppOpen], before + 1);
    EXPECT_TRUE(Captured().Contains(
        "[ADWEAVE] App state changed to: Foreground and pauseBackgroundAds [True]"));
    // The hold has ended by now, so the same trip to the background shows the second app-open ad.
    Advance(2.5);
    engine::Application::SetPaused(true);
    engine::Application::SetPaused(false);
    RunFrames(2);
    EXPECT_EQ(adMob.shows[AdType::AppOpen], before + 2);
}

TEST_F(AdWeaveShowTest, AnAppOpenOverTheBannerHidesItAndShowsItAgainOnce) {
    AdWeave& adWeave = Started("[0,1]");
    adWeave.ShowAd(AdType::Banner, PlacementNames::Banner);
    RunFrames(2);
    auto& banner = Fake(Networks::LEVELPLAY_PRIMARY);
    ASSERT_EQ(banner.shows[AdType::Banner], 1);
    adWeave.ShowAd(AdType::AppOpen, PlacementNames::AppOpen);
    RunFrames(2);
    // The layer hides the banner by itself so that it does not sit with the full-screen ad, and
    // remembers to bring it back.
    EXPECT_EQ(banner.hides[AdType::Banner], 1);
    Fake(Networks::ADMOB).Close(AdType::AppOpen);
    RunFrames(2);
    // One show from the game and one from the app-open ad closing make two.
    EXPECT_EQ(banner.shows[AdType::Banner], 2);
    Advance(4);
    // This time the game has hidden the banner itself, so closing the next app-open ad must not
    // bring it back and the count stays at two.
    adWeave.HideAd(AdType::Banner);
    adWeave.ShowAd(AdType::AppOpen, PlacementNames::AppOpen);
    RunFrames(2);
    Fake(Networks::ADMOB).Close(AdType::AppOpen);
    RunFrames(2);
    EXPECT_EQ(banner.shows[AdType::Banner], 2);
}

TEST_F(AdWeaveShowTest, SpotlightAndConsentGoToTheirServices) {
    AdWeave& adWeave = *AdWeave::Instance();
    // Before the start there is no consent service to ask, so the answers are false and an absent
    // string, not an error.
    EXPECT_FALSE(adWeave.IsConsentRequired());
    EXPECT_EQ(adWeave.GetTCFConsentString(), std::nullopt);
    adWeave.ShowSpotlightAd();
    EXPECT_TRUE(Captured().Contains(
        "[ADWEAVE] QuillonAds manager is not initialized, cannot show spotlight ad."));
    Started("[0]");
    adWeave.ShowSpotlightAd();
    adWeave.HideSpotlightAd();
    // The list holds exactly three calls, so the show tried before the start was dropped and not
    // kept for later. Initialize comes from the start itself, and showing a spotlight goes out as
    // a request.
    EXPECT_THAT(Doubles().crossPromotion, ElementsAre("Initialize", "RequestAd:1", "HideAd"));
    EXPECT_TRUE(adWeave.IsConsentRequired());
    EXPECT_EQ(adWeave.GetTCFConsentString(), "TCF");
}

}  // namespace
