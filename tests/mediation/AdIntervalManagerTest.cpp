/*
 * Runs the gameplay countdown to an interstitial over a started ad layer with fake networks and
 * simulated time. StartWithRemoteConfig must come before Gameplay, because the manager takes its
 * interval from the settings already in place. From there the tests advance the clock, change the
 * game state or close the fake ad, then compare the popup, the isAdShowing flag and AdMob's show
 * count.
 */
#include "mediation/AdIntervalManager.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/session/GameManager.h"
#include "mediation/AW_RemoteConfig.h"
#include "mediation/AdWeaveEvents.h"
#include "mediation/MediationFixture.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Graphic.h"

namespace {

using namespace mediation_test;
using quillon::adweave::AdIntervalManager;
using quillon::adweave::AW_RemoteConfig;
using quillon::lumen::GameManager;
using quillon::lumen::GameState;

class AdIntervalManagerTest : public MediationFixture {
protected:
    // A started layer whose document carries this remote config; AdMob holds an interstitial.
    void StartWithRemoteConfig(std::optional<std::string> remoteConfig) {
        AdWeave& adWeave = *AdWeave::Instance();
        // Passing nullopt yields a document without remote settings, and the countdown then uses
        // the default of 40 seconds.
        MediationDoubles::Initialize(
            adWeave, {MediationDoubles::GoogleConfig("[0]", std::move(remoteConfig))});
        RunFrames(5);
        // The app-open ad shown at start-up has to be closed first, or it would still be up when
        // the countdown begins.
        Fake(Networks::ADMOB).Close(AdType::AppOpen);
        Advance(4);
    }

    AdIntervalManager& Gameplay() {
        auto& manager = AdIntervalManager::Create(engine::GameObject::Create("GamePlay"),
                                                  &GameManager::IsPlayInterrupted);
        // One frame passes before the manager is handed out, so its interval and popup are read
        // after that frame.
        RunFrames(1);
        return manager;
    }

    // Counts attempts, including those the fake is told to fail.
    int Shown() { return Fake(Networks::ADMOB).shows[AdType::Interstitial]; }
};

TEST_F(AdIntervalManagerTest, TheDocumentsIntervalReachesTheCountdown) {
    ASSERT_TRUE(AWSettings::Instance()->remoteConfig);  // the packaged switch
    StartWithRemoteConfig(R"({"GameplayAdInterval": 25})");
    ASSERT_NE(AW_RemoteConfig::Instance(), nullptr);
    EXPECT_FLOAT_EQ(Gameplay().defaultimeinterval, 25);
    EXPECT_TRUE(Captured().Contains("tempTimeInterval25"));
}

TEST_F(AdIntervalManagerTest, ANonPositiveIntervalIsTheDefault) {
    StartWithRemoteConfig(R"({"GameplayAdInterval": 0})");
    // Zero would make an ad due at once, so it is replaced by 40 and not taken literally.
    EXPECT_FLOAT_EQ(Gameplay().defaultimeinterval, 40);
}

TEST_F(AdIntervalManagerTest, CountsDownShowsThePopupAsksForTheAdAndWaitsForItsClose) {
    StartWithRemoteConfig(std::nullopt);
    GameManager::Instance().CurrentGameState = GameState::None;
    AdIntervalManager& manager = Gameplay();
    // About 3.5 of the 40 seconds are left here, which is still too early for the popup.
    Advance(36.5);
    EXPECT_FALSE(manager.adPopup->ActiveSelf());
    Advance(1);
    EXPECT_TRUE(manager.adPopup->ActiveSelf());
    // Some 2.5 seconds remain, and the text shows them rounded up to 3.
    EXPECT_EQ(manager.adTimerText->text, "3");
    Advance(2.6);
    // At 40.1 seconds the flag is already set and the popup gone; the network's show count is read
    // a second later.
    EXPECT_TRUE(manager.isAdShowing);
    EXPECT_FALSE(manager.adPopup->ActiveSelf());
    Advance(1);
    EXPECT_EQ(Shown(), 1);
    Advance(60);  // held while the ad is up
    EXPECT_EQ(Shown(), 1);
    Fake(Networks::ADMOB).Close(AdType::Interstitial);
    EXPECT_FALSE(manager.isAdShowing);
    EXPECT_TRUE(Captured().Contains("Ad closed, resuming timer."));
    // A full new interval runs from the close, not from the moment the ad was shown.
    Advance(41);
    EXPECT_EQ(Shown(), 2);
}

TEST_F(AdIntervalManagerTest, APauseStartsTheIntervalOver) {
    StartWithRemoteConfig(std::nullopt);
    AdIntervalManager& manager = Gameplay();
    Advance(30);
    GameManager::Instance().CurrentGameState = GameState::GamePaused;
    RunFrames(1);
    EXPECT_FLOAT_EQ(manager.tempTimeInterval, 40);
    GameManager::Instance().CurrentGameState = GameState::GameResumed;
    // The two stretches add up to 60 seconds, past the 40-second limit, so a show here would mean
    // the pause had not reset the count.
    Advance(30);
    EXPECT_EQ(Shown(), 0);
}

TEST_F(AdIntervalManagerTest, CountingGoesOnWhenNothingCanBeShownOrTheShowFails) {
    StartWithRemoteConfig(std::nullopt);
    AdIntervalManager& manager = Gameplay();
    Fake(Networks::ADMOB).failShow.insert(AdType::Interstitial);
    Advance(41);
    EXPECT_EQ(Shown(), 1);
    EXPECT_FALSE(manager.isAdShowing);
    EXPECT_TRUE(Captured().Contains("Ad not shown, resuming timer."));

    // Asked again only once an interstitial is there.
    Fake(Networks::ADMOB).loadFailure[AdType::Interstitial] = "no fill";
    // The failed show used up the cached ad and new loads fail, so a whole further interval passes
    // without a second attempt.
    Advance(45);
    EXPECT_EQ(Shown(), 1);
    EXPECT_FALSE(manager.isAdShowing);
}

TEST_F(AdIntervalManagerTest, ADestroyedManagerLeavesTheHub) {
    StartWithRemoteConfig(std::nullopt);
    AdIntervalManager& manager = Gameplay();
    Advance(41);
    ASSERT_TRUE(manager.isAdShowing);
    EXPECT_EQ(quillon::adweave::AdWeaveEvents::OnInterstitialAdCloseEvent().Count(), 1u);
    engine::Destroy(manager.GetGameObject());
    RunFrames(1);
    EXPECT_EQ(quillon::adweave::AdWeaveEvents::OnInterstitialAdCloseEvent().Count(), 0u);
    // Closing the ad now must not call into the destroyed manager.
    Fake(Networks::ADMOB).Close(AdType::Interstitial);
}

}  // namespace
