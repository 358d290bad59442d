/*
 * Plays the game through its own UI, pressing buttons by path and running frames, then checks
 * scenes, labels, dialogs, the save and the captured log. Helpers first walk to the screen under
 * test. Starting coins and levels are written to Save() once the menu is up, before the press that
 * opens the screen depending on them. OnlineJourneyTest has a running back end, while the other
 * journeys keep the default address, where the fetch fails. Game time moves with the frames run
 * but network answers come in real time, so waits for them also sleep between frames.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/backend/BackendTestData.h"
#include "framework/session/GameManager.h"
#include "framework/session/LUM_Initializer.h"
#include "framework/store/LUM_StoreManager.h"
#include "game/ContentRecords.h"
#include "game/JourneyFixture.h"
#include "game/MenuRecords.h"
#include "gameplay/CharacterSelect.h"
#include "mediation/AdWeaveEvents.h"
#include "platform/engine/Process.h"
#include "platform/engine/Routine.h"
#include "platform/ui/UiLayout.h"
#include "support/InOrder.h"
#include "support/RunningBackend.h"

namespace {

using journey_test::JourneyFixture;
using quillon::lumen::GameManager;
using quillon::lumen::GameMode;
using quillon::lumen::LUM_Initializer;
using quillon::lumen::PlayerData;

constexpr const char* kFetchFailed = "Failed to fetch project data from server: ";

class JourneyTest : public JourneyFixture {
protected:
    // Recounts the whole captured log on each call, so callers compare running totals. Matching by
    // prefix leaves out the error detail that follows the colon.
    size_t FailedFetches() {
        const auto& lines = Captured().Lines();
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [](const auto& line) {
            return line.text.starts_with(std::string("[LUMEN] ") + kFetchFailed);
        }));
    }
    // Web answers come back from worker threads in real time: after game time has started an
    // attempt, give it a moment (a few frames, far less than the 20 s between attempts) to end.
    void SettleFetches(size_t expected) {
        // Stops as soon as the total is reached. The cap of 500 frames is about 8.3 s of game time
        // at 60 frames a second, and at least one real second of sleeping. Running out is not a
        // failure here; the caller's check on the count reports it.
        for (int frame = 0; frame < 500 && FailedFetches() < expected; ++frame) {
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
};

TEST_F(JourneyTest, StartsAtTheSplashAndReachesTheMenuAfterItsWait) {
    StartGame();
    EXPECT_EQ(SceneName(), "SplashScreen");
    // Together with the 3 s limit below, this brackets the splash: it must outlast 2.5 s and be
    // gone within about 5.5 s.
    Advance(2.5);
    EXPECT_EQ(SceneName(), "SplashScreen");
    ASSERT_TRUE(WaitScene("MainMenu", 3));
    EXPECT_EQ(Save().Level, 1);
    // A new save holds three riders with just the first one unlocked.
    EXPECT_EQ(Save().PlayersData,
              (std::vector<PlayerData>{PlayerData(true), PlayerData(false), PlayerData(false)}));
    EXPECT_EQ(GameManager::Instance().SessionStartScene, quillon::lumen::Scenes::SplashScreen);
}

TEST_F(JourneyTest, WithTheBackEndDownTheFetchRetriesEvery20SecondsWhileTheMenuWorks) {
    ReachMainMenu();
    SettleFetches(1);
    EXPECT_EQ(FailedFetches(), 1u);
    // Moves game time to the next attempt. The exact count after settling shows both that the
    // retry came and that no second one came with it.
    Advance(20);
    SettleFetches(2);
    EXPECT_EQ(FailedFetches(), 2u);
    Advance(20);
    SettleFetches(3);
    EXPECT_EQ(FailedFetches(), 3u);
    Click("MainMenu/Canvas/PlayButton");
    EXPECT_TRUE(WaitScene("LevelSelection"));
}

// The selected level's highlight is its art's size, a ring around the button and its number.
TEST_F(JourneyTest, TheLevelHighlightRingsTheSelectedButton) {
    ReachMainMenu();
    Click("MainMenu/Canvas/PlayButton");
    ASSERT_TRUE(WaitScene("LevelSelection"));
    Click("LevelSelection/Canvas/LevelsPanel/1");
    const std::string button = "LevelSelection/Canvas/LevelsPanel/1";
    ASSERT_TRUE(Active(button + "/HighlightState"));
    // Both rectangles are laid out for the same screen size, so their edges can be compared
    // directly.
    const glm::vec2 screen{1920, 1080};
    const auto inner = engine::UiLayout::RectOf(*engine::FindObject(button), screen);
    const auto ring =
        engine::UiLayout::RectOf(*engine::FindObject(button + "/HighlightState"), screen);
    // Either rectangle can be absent, so both are checked before they are dereferenced.
    ASSERT_TRUE(inner && ring);
    // All four comparisons are strict: a highlight of the button's own size, or one shifted to a
    // side, fails at least one of them.
    EXPECT_LT(ring->min.x, inner->min.x);
    EXPECT_LT(ring->min.y, inner->min.y);
    EXPECT_GT(ring->max.x, inner->max.x);
    EXPECT_GT(ring->max.y, inner->max.y);
}

TEST_F(JourneyTest, AnHourOfflineKeepsOneListenerPairAndOneFetch) {
    ReachMainMenu();
    auto& closed = quillon::adweave::AdWeaveEvents::OnAppOpenClosed();
    auto& failed = quillon::adweave::AdWeaveEvents::OnAppOpenLoadFailed();
    // Baselines are taken with the menu up and compared after the hour, so a listener, routine or
    // component left behind by each retry would show as growth.
    const size_t closedListeners = closed.Count();
    const size_t failedListeners = failed.Count();
    const size_t routines = Process().Routines().Count();
    const size_t components = Process().GetWorld().LiveCount();
    SettleFetches(1);
    // The first attempt plus 180 waits of 20 s make 181 attempts in 3600 s. Each wait starts when
    // the last attempt has ended, so the total may fall a little short, hence the lower bound
    // below.
    for (size_t attempt = 2; attempt <= 181; ++attempt) {
        Advance(20);
        SettleFetches(attempt);
    }
    // One attempt every 20 seconds after the last one ended (the transfers take frames too).
    EXPECT_GT(FailedFetches(), 170u);
    EXPECT_LE(FailedFetches(), 181u);
    EXPECT_EQ(closed.Count(), closedListeners);
    EXPECT_EQ(failed.Count(), failedListeners);
    EXPECT_EQ(Process().Routines().Count(), routines);
    EXPECT_EQ(Process().GetWorld().LiveCount(), components);  // nothing piles up
    ASSERT_NE(LUM_Initializer::Instance(), nullptr);
    // After an hour of failures the fetch is still waiting to succeed; it has not given up.
    EXPECT_TRUE(LUM_Initializer::Instance()->FetchPending());

    // One app-open event raises the scene's listener once, not once per attempt.
    int raised = 0;
    engine::Subscription counting =
        LUM_Initializer::Instance()->OnInitComplete.Connect([&] { ++raised; });
    quillon::adweave::AdWeaveEvents::RaiseAppOpenClosed(std::nullopt);
    EXPECT_EQ(raised, 1);
}

TEST_F(JourneyTest, LevelButtonsOpenUpToTheSavedLevelWithinThePlayableOnes) {
    struct Case {
        int savedLevel;
        int startingLevel;
        int openButtons;
    };
    // Saved level 3 starts on level 3 with buttons 1 to 3 open. Level 0 still starts on level 1
    // but opens no button, and level 15 is held to the 10 playable levels in both columns.
    for (const Case c : {Case{1, 1, 1}, Case{3, 3, 3}, Case{0, 1, 0}, Case{15, 10, 10}}) {
        SCOPED_TRACE(c.savedLevel);
        Relaunch();
        ReachMainMenu();
        // Set between the menu and the press on Play, because the level selection takes its
        // starting level and open buttons from the save after this point.
        Save().Level = c.savedLevel;
        Click("MainMenu/Canvas/PlayButton");
        ASSERT_TRUE(WaitScene("LevelSelection"));
        EXPECT_EQ(GameManager::Instance().CurrentLevel, c.startingLevel);
        for (int level = 1; level <= 10; ++level) {
            const std::string button = "LevelSelection/Canvas/LevelsPanel/" + std::to_string(level);
            const bool open = level <= c.openButtons;
            EXPECT_EQ(Interactable(button), open) << level;
            EXPECT_EQ(engine::UiDriver::Find<engine::Text>(button + "/Label")->Enabled(), open)
                << level;
        }
    }
}

TEST_F(JourneyTest, LevelModeGoesThroughLevelAndPlayerSelectionAndTheLoadingScreen) {
    ReachMainMenu();
    Save().Level = 3;
    Click("MainMenu/Canvas/PlayButton");
    ASSERT_TRUE(WaitScene("LevelSelection"));
    // Saved level 3 would start the selection on level 3, so CurrentLevel being 2 at the end
    // proves that the pressed button decides.
    Click("LevelSelection/Canvas/LevelsPanel/2");
    EXPECT_EQ(Text("LevelSelection/Canvas/InfoPanel/InfoText"),
              "Round up the goats before sundown.");
    Click("LevelSelection/Canvas/NextButton");
    ASSERT_TRUE(WaitScene("PlayerSelection"));
    Click("PlayerSelection/Canvas/PlayLevel");
    ASSERT_TRUE(WaitScene("LoadingScreen"));
    // Allows twice the usual wait, since the loading screen stands between the press and the play
    // scene.
    ASSERT_TRUE(WaitScene("GamePlay", 20));
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 2);
    EXPECT_EQ(GameManager::Instance().CurrentPlayer, 1);
    EXPECT_EQ(GameManager::Instance().SessionStartScene, quillon::lumen::Scenes::PlayerSelection);
}

TEST_F(JourneyTest, SurvivalGoesStraightToPlay) {
    ReachMainMenu();
    Click("MainMenu/Canvas/SurvivalButton");
    EXPECT_EQ(engine::UiDriver::Click("MainMenu/Canvas/SurvivalButton"),
              engine::UiResult::Blocked);  // the fade holds a second press off
    ASSERT_TRUE(WaitScene("GamePlay"));
    EXPECT_EQ(GameManager::Instance().CurrentGameMode, GameMode::SurvivalMode);
}

class PlayerSelectionJourneyTest : public JourneyFixture {
protected:
    // Leaves the selection on the third rider, Hank, which is PlayersData[2]: two steps from
    // Dusty, past Rosa. It returns void because ASSERT macros need that, and a failing one ends
    // this helper but not the test that called it.
    void ShowHank(int coins) {
        ReachMainMenu();
        Save().Coins = coins;
        Click("MainMenu/Canvas/PlayButton");
        ASSERT_TRUE(WaitScene("LevelSelection"));
        Click("LevelSelection/Canvas/NextButton");
        ASSERT_TRUE(WaitScene("PlayerSelection"));
        Click("PlayerSelection/Canvas/NextPlayer");
        Click("PlayerSelection/Canvas/NextPlayer");
        ASSERT_EQ(Text("PlayerSelection/Canvas/PlayerName"), "Hank");
    }
};

TEST_F(PlayerSelectionJourneyTest, AStepPastTheEndsStaysOnTheRiderAndALockedOneCannotPlay) {
    ShowHank(0);
    // Hank is the last rider, so there is no step forward from him, and he cannot ride until he is
    // bought.
    EXPECT_FALSE(Interactable("PlayerSelection/Canvas/NextPlayer"));
    EXPECT_FALSE(Interactable("PlayerSelection/Canvas/PlayLevel"));
    EXPECT_EQ(Text("PlayerSelection/Canvas/PurchaseButton_Virtual/PurchaseAmount_Virtual"), "1500");
    Click("PlayerSelection/Canvas/PreviousPlayer");  // Rosa: level 5 needed, no purchase
    EXPECT_EQ(Text("PlayerSelection/Canvas/PlayerInfoObject/PlayerInfoText"),
              "Reach level 5 to ride with Rosa.");
    EXPECT_FALSE(Active("PlayerSelection/Canvas/PurchaseButton_Virtual"));
    Click("PlayerSelection/Canvas/PreviousPlayer");  // Dusty: free
    EXPECT_FALSE(Active("PlayerSelection/Canvas/PlayerInfoObject"));
    EXPECT_TRUE(Interactable("PlayerSelection/Canvas/PlayLevel"));
    EXPECT_FALSE(Interactable("PlayerSelection/Canvas/PreviousPlayer"));
}

TEST_F(PlayerSelectionJourneyTest, BuyingARiderNeedsItsPriceInCoins) {
    // One coin short of the price: the press must leave both the coins and the lock untouched.
    ShowHank(1499);
    Click("PlayerSelection/Canvas/PurchaseButton_Virtual");
    EXPECT_EQ(FrontDialog(), "Purchase Failed: You need 1500 coins to buy this item.");
    EXPECT_EQ(Save().Coins, 1499);
    EXPECT_FALSE(Save().PlayersData[2].isUnlocked);
    ASSERT_TRUE(engine::services::AlertDialogs::Press("Ok"));

    // The exact price is enough and leaves 0. The coins change while the screen is open, so the
    // press has to read the current balance.
    Save().Coins = 1500;
    Click("PlayerSelection/Canvas/PurchaseButton_Virtual");
    EXPECT_EQ(FrontDialog(), "Player Unlocked: You have unlocked Hank.");
    EXPECT_EQ(Save().Coins, 0);
    EXPECT_TRUE(Save().PlayersData[2].isUnlocked);
    EXPECT_TRUE(Interactable("PlayerSelection/Canvas/PlayLevel"));
    EXPECT_FALSE(Active("PlayerSelection/Canvas/PurchaseButton_Virtual"));
}

class StoreJourneyTest : public JourneyFixture {
protected:
    void OpenStore(int coins) {
        ReachMainMenu();
        Save().Coins = coins;
        Click("MainMenu/Canvas/GameStore");
        // No frame is run between the press and this check: the panel opens within the click
        // itself.
        ASSERT_TRUE(Active("StorePanel/Canvas"));
        EXPECT_EQ(Text("StorePanel/Canvas/Coins"), std::to_string(coins));
    }
};

TEST_F(StoreJourneyTest, ATradeChargesThePriceAndCreditsTheReward) {
    OpenStore(500);
    EXPECT_EQ(Text("StorePanel/Canvas/Offers/0/Name"), "Gem Pouch");
    Click("StorePanel/Canvas/Offers/0");
    EXPECT_EQ(FrontDialog(), "Confirm your purchase: Do you want to buy Gem Pouch for 500 Coins?");
    ASSERT_TRUE(engine::services::AlertDialogs::Press("Purchase"));
    // The outcome of a confirmed trade is read after two frames, whereas the confirmation dialog
    // is there right after the click.
    RunFrames(2);
    EXPECT_EQ(FrontDialog(),
              "Item Purchased: Gem Pouch has been purchased and 5 Gems have been to your "
              "inventory.");
    EXPECT_EQ(Save().Coins, 0);
    EXPECT_EQ(Save().Gems, 5);
    EXPECT_EQ(Text("StorePanel/Canvas/Gems"), "5");
}

TEST_F(StoreJourneyTest, TooLittleOrSpentCurrencyBuysNothing) {
    // With 499 coins against a price of 500, the refusal comes at once and no confirmation is
    // offered.
    OpenStore(499);
    Click("StorePanel/Canvas/Offers/0");
    EXPECT_EQ(FrontDialog(), "Uhh Ohh !: You don't have enough Coins.");
    ASSERT_TRUE(engine::services::AlertDialogs::Press("Ok"));

    // The balance is checked again when the purchase is confirmed.
    Save().Coins = 500;
    Click("StorePanel/Canvas/Offers/0");
    // Spends the coins while the confirmation is open. The check made at the click passed with
    // 500, so just a second check at the confirmation can refuse the trade.
    Save().Coins = 100;
    ASSERT_TRUE(engine::services::AlertDialogs::Press("Purchase"));
    RunFrames(2);
    EXPECT_EQ(FrontDialog(), "Uhh Ohh !: You don't have enough Coins.");
    EXPECT_EQ(Save().Coins, 100);
    EXPECT_EQ(Save().Gems, 0);
}

TEST_F(StoreJourneyTest, AConfirmationBuysTheOfferItNamed) {
    // 2500 coins pay for either offer, so the result tells which one was bought: the chest leaves
    // 500 coins and 20 gems, the pouch would leave 2000 and 5.
    OpenStore(2500);
    Click("StorePanel/Canvas/Offers/1");  // the chest: 2000 coins for 20 gems
    Click("StorePanel/Canvas/Offers/0");  // the pouch: 500 coins for 5 gems, on top
    ASSERT_EQ(engine::services::AlertDialogs::Open().size(), 2u);
    // A press answers the dialog opened last, so the pouch's has to be dismissed before the
    // chest's can be reached.
    ASSERT_TRUE(engine::services::AlertDialogs::Press("Cancel"));    // the pouch's dialog
    ASSERT_TRUE(engine::services::AlertDialogs::Press("Purchase"));  // the chest's
    RunFrames(2);
    EXPECT_EQ(Save().Coins, 500);
    EXPECT_EQ(Save().Gems, 20);
}

TEST(StoreOffersTest, NoRoundOfTradesMakesAProfit) {
    // Declared before the process so that it is destroyed after it; the process is given this
    // folder's path.
    testing_support::TempFolder folder;
    engine::Process process(engine::ProcessOptions::Quiet(folder.Path()));
    const auto offers = lasso::LoadContent<lasso::StoreOffers>(lasso::kStoreOffersPath);
    ASSERT_TRUE(offers);
    // With no offers the loop would not run, and the starting values alone would satisfy the last
    // check.
    ASSERT_FALSE(offers->VirtualItems.empty());
    // Coins per gem when buying gems must be at least coins per gem when selling them.
    double cheapestGemBuy = 1e18;
    // The starting extremes make a missing direction harmless: with no offer that sells gems this
    // stays 0, and with none that buys them the other stays at 1e18.
    double dearestGemSale = 0;
    for (const auto& offer : offers->VirtualItems) {
        // Takes the coin side of the trade, whether it is paid or received; the gem side is found
        // the same way below. Paying 500 coins for 5 gems gives 500 / 5 = 100 coins per gem.
        const double coins = offer.ItemToUse.Currency == quillon::lumen::CurrencyTypes::Coins
                                 ? offer.ItemToUse.Amount
                                 : offer.ItemToGive.Amount;
        const double gems = offer.ItemToUse.Currency == quillon::lumen::CurrencyTypes::Gems
                                ? offer.ItemToUse.Amount
                                : offer.ItemToGive.Amount;
        // Guards the divisions below and names the offer that has no gems on either side.
        ASSERT_GT(gems, 0) << offer.Name;
        if (offer.ItemToUse.Currency == quillon::lumen::CurrencyTypes::Coins) {
            cheapestGemBuy = std::min(cheapestGemBuy, coins / gems);
        } else {
            dearestGemSale = std::max(dearestGemSale, coins / gems);
        }
    }
    // Strictly greater, so a round of trades must lose coins: buying and selling gems at the same
    // rate would fail too.
    EXPECT_GT(cheapestGemBuy, dearestGemSale);
}

}  // namespace

namespace {

class OnlineJourneyTest : public journey_test::BackendJourneyFixture {
protected:
    // Runs frames until `done`, closing full-screen ads as a person would; false after `seconds`
    // of game time. The fetch and its ads come in real time, so frames are spaced a little.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (int frame = 0; frame < seconds * 60; ++frame) {
            // Asked before the ad is closed, so a caller waiting for "SandboxAd" sees it still
            // open. It runs once a frame until it returns true, which lets callers pass a click
            // that is retried until it gets through.
            if (done()) {
                return true;
            }
            if (Active("SandboxAd")) {
                // The result is ignored: if the ad is still open on the next frame, the press is
                // simply made again.
                engine::UiDriver::Click("SandboxAd/CloseButton");
            }
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return false;
    }
};

TEST_F(OnlineJourneyTest, TheFetchedDocumentIsLoggedMaskedAndItsPlacementsApplied) {
    StartGame();
    // Waits on the log and not on a scene, because the fetch ends in real time, whatever the game
    // is showing by then.
    for (int frame = 0; frame < 600 && !Captured().Contains("[ADWEAVE] Project Data: "); ++frame) {
        RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the answer comes in real time
    }
    ASSERT_TRUE(testing_support::HasLine(Captured(), "[ADWEAVE] Project Data: {",
                                         testing_support::LineMatch::Prefix));
    const auto& lines = Captured().Lines();
    const auto logged = std::find_if(lines.begin(), lines.end(), [](const auto& line) {
        return line.text.starts_with("[ADWEAVE] Project Data: {");
    });
    // The assertion above ends the test when no such line was logged, so the iterator points at a
    // real line. The signature the back end works with must not appear in it.
    EXPECT_EQ(logged->text.find(backend_test::kSignature), std::string::npos);
    EXPECT_TRUE(testing_support::HasLine(Captured(), "[LUMEN] Overriding Ad placements."));
    EXPECT_FALSE(quillon::lumen::LUMSettings::Instance().AdPlacement.empty());
    // Unlike the offline hour, a successful fetch ends the retries.
    EXPECT_FALSE(LUM_Initializer::Instance()->FetchPending());
    EXPECT_TRUE(WaitScene("MainMenu"));
}

}  // namespace

namespace {

// The main menu's look button opens the chooser; a rewarded video watched to its end saves the
// look on offer and goes on to level mode.
TEST_F(OnlineJourneyTest, TheLookButtonOpensTheChooserWhoseRewardedLookIsSaved) {
    ReachMainMenu();
    // An ad may cover the menu and block the button, so the press is repeated, with ads closed in
    // between, until it is accepted.
    ASSERT_TRUE(RunUntil(
        [] {
            return engine::UiDriver::Click("MainMenu/Canvas/CharacterselectButton") ==
                   engine::UiResult::Done;
        },
        10));
    ASSERT_TRUE(RunUntil([] { return Active("MainMenu/Canvas/Characterselect"); }, 20));
    RunFrames(1);  // the chooser's first frame draws the look on offer
    const auto* chooser = engine::FindObjectOfType<lasso::CharacterSelect>();
    ASSERT_NE(chooser, nullptr);
    // Noted before the video starts, to be compared with the look saved after it.
    const int offered = chooser->sharedRandomIndex;
    EXPECT_GE(offered, 1);
    EXPECT_LE(offered, 5);
    ASSERT_TRUE(RunUntil(
        [] {
            return engine::UiDriver::Click("MainMenu/Canvas/Characterselect/RewardedLookButton") ==
                   engine::UiResult::Done;
        },
        20));
    // The rewarded video plays to its end by itself.
    ASSERT_TRUE(RunUntil([] { return Active("SandboxAd"); }, 20));
    // A plain loop and not RunUntil, which would press the close button and cut the video short
    // before the reward. It gives up after 1200 frames, and the check on the saved look then tells
    // whether the reward came.
    for (int frame = 0; frame < 60 * 20 && Active("SandboxAd"); ++frame) {
        RunFrames(1);
    }
    EXPECT_EQ(Save().Player, offered);
    EXPECT_TRUE(WaitScene("LevelSelection"));
    EXPECT_EQ(GameManager::Instance().CurrentGameMode, GameMode::LevelMode);
}

}  // namespace
