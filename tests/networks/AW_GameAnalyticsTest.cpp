/*
 * Checks which analytics events reach the events file and which log lines go with them, first from
 * the adapter alone and then through the mediation object. The file holds one JSON object per
 * line, so the tests read back what was really written instead of asking a fake service.
 * AnalyticsFacadeTest puts the real adapter into the factory before the layer is initialized.
 * Started() then deletes the events of the start-up, so a test sees just those it caused itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "mediation/MediationFixture.h"
#include "networks/AW_Firebase.h"
#include "networks/AW_GameAnalytics.h"
#include "platform/io/Preferences.h"
#include "platform/sdk/AnalyticsSdk.h"

namespace {

using mediation_test::AdWeave;
using mediation_test::MediationDoubles;
using quillon::adweave::AdWeaveFactories;
using quillon::adweave::AW_GameAnalytics;
using quillon::adweave::IGameAnalytics;
using quillon::shared::PlacementNames;

// Every event of the analytics file, in the order written.
std::vector<nlohmann::json> EventsIn(const std::filesystem::path& dataFolder) {
    std::vector<nlohmann::json> events;
    // If the file does not exist the stream fails to open, the loop does not run and the result is
    // an empty list.
    std::ifstream in(dataFolder / engine::sdk::kAnalyticsEventsFile);
    for (std::string line; std::getline(in, line);) {
        // parse throws on a line that is not valid JSON, so a half-written event fails the test
        // instead of being skipped.
        events.push_back(nlohmann::json::parse(line));
    }
    return events;
}

// Keeps the written order and repeated ids, because the tests compare both. Reading a const JSON
// object with [] requires the key to exist, so each event must have a "kind" and each design event
// an "id".
std::vector<std::string> DesignIds(const std::filesystem::path& dataFolder) {
    std::vector<std::string> ids;
    for (const auto& event : EventsIn(dataFolder)) {
        if (event["kind"] == "design") {
            ids.push_back(event["id"]);
        }
    }
    return ids;
}

class AW_GameAnalyticsTest : public testing_support::TestProcess {};

TEST_F(AW_GameAnalyticsTest, FirstOpenIsSentOncePerInstallationAndStoredAtOnce) {
    // The adapter is a temporary that is gone at the end of this statement, so the events have to
    // be written within Initialize itself.
    AW_GameAnalytics().Initialize();
    EXPECT_EQ(DesignIds(DataFolder()), (std::vector<std::string>{"first_open", "app_start"}));
    EXPECT_FALSE(Process().Prefs().IsDirty());  // saved before any quit
    // The events file and the stored preferences outlive the relaunch. The next list therefore
    // begins with the two ids of the first run, followed by app_start without another first_open.
    Relaunch();
    AW_GameAnalytics analytics;
    analytics.Initialize();
    analytics.GenericDesignEvent("RateUs_Open");
    EXPECT_EQ(DesignIds(DataFolder()),
              (std::vector<std::string>{"first_open", "app_start", "app_start", "rateus_open"}));
    EXPECT_TRUE(
        Captured().Contains("[ADWEAVE] GameAnalytics: Design Event -> Event Name : rateus_open"));
}

TEST_F(AW_GameAnalyticsTest, TheInertFirebaseAdapterSendsAndLogsNothing) {
    quillon::adweave::AW_Firebase firebase;
    firebase.Initialize();
    firebase.GenericDesignEvent("play_btn");
    firebase.BannerEvent("show", "banner");
    firebase.ResourceAddedEvent("Coins", 5, "Reward", "Level");
    // Even after Initialize the adapter does not count as started, and none of the calls above
    // leaves a file or a log line.
    EXPECT_FALSE(firebase.isInitialized);
    EXPECT_FALSE(std::filesystem::exists(DataFolder() / engine::sdk::kAnalyticsEventsFile));
    EXPECT_TRUE(Captured().Lines().empty());
}

// The mediation object's analytics calls on the real analytics service, with no ad networks.
class AnalyticsFacadeTest : public mediation_test::MediationFixture {
protected:
    void SetUp() override {
        MediationFixture::SetUp();
        // Has to be in place before Started() initializes the layer, so that the layer gets the
        // real adapter from the factory.
        AdWeaveFactories::Register<IGameAnalytics>(
            [] { return std::make_unique<AW_GameAnalytics>(); });
    }

    // Starts the layer and forgets the start-up's own events.
    AdWeave& Started() {
        AdWeave& adWeave = *AdWeave::Instance();
        MediationDoubles::Initialize(adWeave, {MediationDoubles::GoogleConfig("[]")});
        RunFrames(2);
        // Removing a file that does not exist is no error, so this works whether or not the
        // start-up wrote events.
        std::filesystem::remove(DataFolder() / engine::sdk::kAnalyticsEventsFile);
        return adWeave;
    }
};

TEST_F(AnalyticsFacadeTest, AdDesignEventsNameTheFormatTheEventAndThePlacement) {
    // One facade call with the design ids it must write, in order, and the log text it must leave
    // after the common prefix.
    struct Case {
        std::string name;
        std::function<void(AdWeave&)> call;
        std::vector<std::string> ids;
        std::string line;
    };
    // An exact "show" writes two ids, one without and one with the placement, such as banner_show
    // and banner_show_levelcomplete; other events write only the one with the placement. The
    // placement is put in lower case but the event name is kept, hence banner_Show_banner. In the
    // log "show" becomes Show, "fail" becomes FailedShow, and the rest, "request" included,
    // becomes Loaded. The medium rectangle's line has quotation marks around the network name.
    const std::vector<Case> cases = {
        {"banner show",
         [](AdWeave& a) { a.BannerEvent("show", PlacementNames::LevelComplete); },
         {"banner_show", "banner_show_levelcomplete"},
         "Ad Show Event -> Ad Network : mediation | Ad Type : Banner | Ad Placement : "
         "levelcomplete"},
        {"banner fail",
         [](AdWeave& a) { a.BannerEvent("fail", PlacementNames::Banner); },
         {"banner_fail_banner"},
         "Ad FailedShow Event -> Ad Network : mediation | Ad Type : Banner | Ad Placement : "
         "banner"},
        {"banner loaded",
         [](AdWeave& a) { a.BannerEvent("loaded", PlacementNames::Banner); },
         {"banner_loaded_banner"},
         "Ad Loaded Event -> Ad Network : mediation | Ad Type : Banner | Ad Placement : banner"},
        {"only an exact show counts as one",
         [](AdWeave& a) { a.BannerEvent("Show", PlacementNames::Banner); },
         {"banner_Show_banner"},
         "Ad Loaded Event -> Ad Network : mediation | Ad Type : Banner | Ad Placement : banner"},
        {"medium rectangle",
         [](AdWeave& a) { a.MRECEvent("show", PlacementNames::MediumRectangle); },
         {"mrec_show", "mrec_show_mediumrectangle"},
         "Ad Show Event -> Ad Network : \"mediation\" | Ad Type : MREC | Ad Placement : "
         "mediumrectangle"},
        {"app open",
         [](AdWeave& a) { a.AppOpenEvent("request", PlacementNames::AppOpen); },
         {"appopen_request_appopen"},
         "Ad Loaded Event -> Ad Network : mediation | Ad Type : AppOpen | Ad Placement : "
         "appopen"},
        {"interstitial",
         [](AdWeave& a) { a.InterstitialEvent("fail", PlacementNames::LevelFailed); },
         {"interstitial_fail_levelfailed"},
         "Ad FailedShow Event -> Ad Network : mediation | Ad Type : Interstitial | Ad "
         "Placement : levelfailed"},
        {"rewarded video",
         [](AdWeave& a) { a.RewardedVideoEvent("show", PlacementNames::FreeCoins); },
         {"rewardedvideo_show", "rewardedvideo_show_freecoins"},
         "Ad Show Event -> Ad Network : mediation | Ad Type : RewardedVideo | Ad Placement : "
         "freecoins"},
    };
    AdWeave& adWeave = Started();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the record before each case, since the ids are compared as a complete list.
        std::filesystem::remove(DataFolder() / engine::sdk::kAnalyticsEventsFile);
        c.call(adWeave);
        EXPECT_EQ(DesignIds(DataFolder()), c.ids);
        EXPECT_TRUE(Captured().Contains("[ADWEAVE] GameAnalytics: " + c.line));
    }
}

TEST_F(AnalyticsFacadeTest, FixedNamesAndGenericNamesGoOutAsDesignEventsInLowerCase) {
    AdWeave& adWeave = Started();
    adWeave.PlayButtonEvent();
    adWeave.ShopOpenEvent();
    adWeave.ShopExitEvent();
    adWeave.GamePauseEvent();
    adWeave.GameResumeEvent();
    // Only the case of a free name changes; its spelling goes out as given.
    adWeave.GenericDesignEvent("RateUs_Submited");
    // Although it is logged as a progression start, this call writes a design event, so its id is
    // found by DesignIds along with the others.
    adWeave.GenericProgressionStart("Level_Two");
    EXPECT_EQ(DesignIds(DataFolder()),
              (std::vector<std::string>{"play_btn", "shop_open", "shop_exit", "game_paused",
                                        "game_resumed", "rateus_submited", "level_two"}));
    EXPECT_TRUE(Captured().Contains(
        "[ADWEAVE] GameAnalytics: Progression Start Event -> Event Name : level_two"));
}

TEST_F(AnalyticsFacadeTest, ProgressionAndResourceEventsCarryTheirValues) {
    AdWeave& adWeave = Started();
    adWeave.ProgressionStart("Level", 7);
    // The same number travels differently in the two events: a start carries it as the numeric
    // score 7, a completion as the text "7" in level2.
    adWeave.ProgressionComplete("Level", 7);
    // Currency, item type and item id keep their capitals, while the level name above is put in
    // lower case. 2.5 has an exact binary form, so widening the float does not change the value
    // compared.
    adWeave.ResourceAddedEvent("Coins", 2.5f, "LevelReward", "Level_7");
    adWeave.ResourceSpentEvent("Gems", 10, "Store", "Rider_Rosa");
    const std::vector<nlohmann::json> expected = {
        {{"kind", "progression"}, {"status", "start"}, {"level", "level"}, {"score", 7}},
        {{"kind", "progression"}, {"status", "complete"}, {"level", "level"}, {"level2", "7"}},
        {{"kind", "resource"},
         {"flow", "source"},
         {"currency", "Coins"},
         {"amount", 2.5},
         {"itemType", "LevelReward"},
         {"itemId", "Level_7"}},
        {{"kind", "resource"},
         {"flow", "sink"},
         {"currency", "Gems"},
         {"amount", 10},
         {"itemType", "Store"},
         {"itemId", "Rider_Rosa"}},
    };
    std::vector<nlohmann::json> events = EventsIn(DataFolder());
    for (auto& event : events) {
        // The time differs from run to run, so it is taken out before whole events are compared.
        event.erase("time");
    }
    // The JSON library compares numbers by value, so the amount 10 matches whether the file holds
    // an integer or a floating-point number.
    EXPECT_EQ(events, expected);
    EXPECT_TRUE(Captured().Contains(
        "[ADWEAVE] GameAnalytics: Progression Event -> Event Name : level | Value : 7"));
    EXPECT_TRUE(Captured().Contains(
        "[ADWEAVE] GameAnalytics: Resource Event -> Currency : Coins | Amount : 2.5 | Resource "
        "Type : LevelReward | Item Id : Level_7"));
}

TEST_F(AnalyticsFacadeTest, CallsBeforeAnalyticsStartedSendAndLogNothing) {
    // The object exists but is not initialized here, which is why this test does not use
    // Started().
    AdWeave& adWeave = *AdWeave::Instance();
    // Compares against a count instead of expecting an empty log, because the set-up may have
    // logged lines of its own.
    const size_t linesBefore = Captured().Lines().size();
    adWeave.PlayButtonEvent();
    adWeave.GenericDesignEvent("rateus_open");
    adWeave.ProgressionFail("Level", 2);
    adWeave.ResourceSpentEvent("Coins", 1, "Store", "Item");
    adWeave.BannerEvent("show", PlacementNames::Banner);
    adWeave.LevelPlayImpressionDataEvent({"lp-banner", "Banner", 0.001});
    EXPECT_FALSE(std::filesystem::exists(DataFolder() / engine::sdk::kAnalyticsEventsFile));
    EXPECT_EQ(Captured().Lines().size(), linesBefore);
    // The impression counter stays at 0 too, so an impression that arrives before the start is
    // dropped and not merely left unsent.
    EXPECT_EQ(adWeave.Snapshot().levelPlayImpressions, 0);
}

}  // namespace
