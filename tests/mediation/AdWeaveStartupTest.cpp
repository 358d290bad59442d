/*
 * Runs the mediation layer's start-up on scripted doubles, from consent through AdMob to the
 * remaining networks, and judges it by the captured log, the counters of the fakes and the layer's
 * own network lists. Simple tests use the doubles that the fixture's SetUp made; tests with a
 * table of cases call Relaunch and build a local MediationDoubles for each case. Scripts have to
 * be in place before the layer creates a network. Start-up advances with frames and time, so
 * RunFrames or Advance stands between a start and its checks.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mediation/AdWeaveEvents.h"
#include "mediation/MediationFixture.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Process.h"
#include "support/InOrder.h"

namespace {

using namespace mediation_test;
using engine::LogLevel;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing_support::InOrder;

class AdWeaveStartupTest : public MediationFixture {
protected:
    // Joins the two lists with the initialized networks first, so the result shows registration
    // order only while no listed network has finished starting ahead of another.
    std::vector<Networks> Registered(const AdWeave& adWeave) {
        std::vector<Networks> networks;
        for (const auto* list : {&adWeave.InitializedNetworks(), &adWeave.AdNetworks()}) {
            for (const auto* network : *list) {
                networks.push_back(network->Network());
            }
        }
        return networks;
    }

    // Counts the passes over the remaining networks. The opening parenthesis is what tells
    // "Initializing (2) Ad networks" from "Initializing CMP" or "Initializing ADMOB [1 out of 3 Ad
    // Networks]".
    size_t PassesStarted() {
        size_t passes = 0;
        for (const std::string& line : LayerLines()) {
            passes += line.starts_with("Initializing (") ? 1 : 0;
        }
        return passes;
    }
};

TEST_F(AdWeaveStartupTest, StartsConsentPluginAnalyticsAdMobThenTheRemainingNetworksInOrder) {
    AdWeave& adWeave = StartLayer("[0,1,2]");
    // Fatal on failure because Close looks the showing ad up with at(), which throws when nothing
    // is showing.
    ASSERT_EQ(Fake(Networks::ADMOB).shows[AdType::AppOpen], 1);  // the start-up app-open is up
    // While the ad is up, the other networks have not even been asked to start.
    EXPECT_TRUE(Fake(Networks::LEVELPLAY_PRIMARY).startPriorities.empty());
    Fake(Networks::ADMOB).Close(AdType::AppOpen);
    RunFrames(4);

    // The pass is logged after the AdClosed line and counts 2, not 3, because ADMOB was already
    // started on its own.
    EXPECT_TRUE(InOrder(
        LayerLines(),
        {
            "Initializing CMP",
            "Consent given.",
            "Plugin Initialization successful: Privacy flow completed.",
            "Initializing Plugin",
            "Overriding project data with: Logs(True) | TestAds(False) | NetworkAds(True) | "
            "CrossPromo(True)",
            "Initializing AppTracking",
            "AppTracking Initialized with value: -1 (AppTracking behavior is not needed for "
            "Android platform.)",
            "Initializing Analytics",
            "Initializing ADMOB Ad Network]",
            "ADMOB initialized.",
            "Requesting App Open ad for app startup",
            "Requesting ad from ADMOB for AppOpen",
            "Showing App Open ad for app startup",
            "[AdLoaded] : [AppOpen] : ADMOB AppOpen loaded",
            "Showing AppOpen using ADMOB for placement AppOpen.",
            "Requesting ads of ADMOB upon initialization.",
            "[AdClosed] : [AppOpen] : closed",
            "Initializing (2) Ad networks",
            "Initializing LEVELPLAY_PRIMARY [1 out of 2 Ad Networks]",
            "LEVELPLAY_PRIMARY initialized.",
            "Requesting ads of LEVELPLAY_PRIMARY upon initialization.",
            "Initializing LEVELPLAY_SECONDARY [2 out of 2 Ad Networks]",
        }));
    EXPECT_TRUE(adWeave.IsAWAvailable());
    // The priority passed to a network is its zero-based position in the pass: LEVELPLAY_SECONDARY
    // is second of two and gets 1, although it stands at index 2 in "[0,1,2]".
    EXPECT_THAT(Fake(Networks::LEVELPLAY_SECONDARY).startPriorities, ElementsAre(1));
    EXPECT_THAT(Doubles().crossPromotion, ElementsAre("Initialize"));
    // Ad events share this record with the start, so the check is on the first entry and not on
    // the whole list.
    EXPECT_EQ(Doubles().analytics.front(), "Initialize");
}

// Starts the layer twice in one process: the second call must neither ask for consent again nor
// report a second outcome.
TEST_F(AdWeaveStartupTest, AFailedConsentStopsTheLayerForTheProcess) {
    // Has to precede StartLayer, since the flag is copied into the FakeConsent when the layer
    // creates it.
    Doubles().consentSucceeds = false;
    std::vector<bool> outcomes;
    // Connected before the start so that the failure reported during it is recorded.
    auto plugin = quillon::adweave::AdWeaveEvents::OnPluginInitializeEvent().Connect(
        [&](bool ok, const AdMessage&) { outcomes.push_back(ok); });
    AdWeave& adWeave = StartLayer();
    adWeave.Initialize(std::nullopt, std::vector<AdConfig>{MediationDoubles::GoogleConfig("[0]")},
                       std::nullopt);
    RunFrames(3);

    // A single entry after two Initialize calls shows that the second one did not repeat the
    // failure event.
    EXPECT_THAT(outcomes, ElementsAre(false));
    EXPECT_TRUE(Captured().Contains(LogLevel::Error, "[ADWEAVE] Consent platform unreachable."));
    EXPECT_TRUE(
        Captured().Contains("[ADWEAVE] Plugin Initialization failed: Privacy flow failed."));
    // In a successful start this line follows the completed privacy flow, so its absence shows
    // that nothing beyond consent ran.
    EXPECT_FALSE(Captured().Contains("[ADWEAVE] Initializing Plugin"));
    EXPECT_FALSE(adWeave.IsAWAvailable());
    EXPECT_THAT(Registered(adWeave), IsEmpty());
}

// "[1,0,2]" names ADMOB second, yet it is registered first. "[0,1,1,10]" repeats 1 and gives one
// LEVELPLAY_PRIMARY; its last entry adds no network and goes with the log line about AUTO.
TEST_F(AdWeaveStartupTest, RegistersAdMobFirstAndEachNetworkOnce) {
    struct Case {
        std::string priority;
        std::vector<Networks> registered;
        bool autoWithoutFactory;
    };
    const std::vector<Case> cases = {
        {"[1,0,2]",
         {Networks::ADMOB, Networks::LEVELPLAY_PRIMARY, Networks::LEVELPLAY_SECONDARY},
         false},
        {"[0,1,1,10]", {Networks::ADMOB, Networks::LEVELPLAY_PRIMARY}, true},
    };
    for (const Case& c : cases) {
        // From here on the local doubles describe the run. Doubles() and Fake() of the fixture
        // still refer to the set made in SetUp.
        Relaunch();
        MediationDoubles doubles;
        AdWeave& adWeave = *AdWeave::Instance();
        for (const Networks n : {Networks::ADMOB, Networks::LEVELPLAY_PRIMARY}) {
            // Held starts keep both networks uninitialized, so Registered cannot list one ahead of
            // the other merely because it finished first.
            doubles.scripts[n] = [](FakeAdNetwork& fake) { fake.holdStarts = true; };
        }
        MediationDoubles::Initialize(adWeave, {MediationDoubles::GoogleConfig(c.priority)});
        RunFrames(2);
        EXPECT_EQ(Registered(adWeave), c.registered) << c.priority;
        EXPECT_EQ(Captured().Contains("[ADWEAVE] No factory defined for network AUTO"),
                  c.autoWithoutFactory)
            << c.priority;
        // The settings keep the order as written: for "[1,0,2]" LEVELPLAY_PRIMARY stays in front,
        // and moving ADMOB ahead affects registration alone.
        EXPECT_EQ(AWSettings::GetNetworkPriority().front(),
                  c.priority == "[1,0,2]" ? Networks::LEVELPLAY_PRIMARY : Networks::ADMOB);
    }
}

// With no ADMOB in the list there is no start-up ad to wait for. The empty list covers the edge
// where the pass has nothing to start.
TEST_F(AdWeaveStartupTest, WithoutAdMobTheRemainingNetworksStartAtOnce) {
    for (const std::string priority : {"[1,2]", "[]"}) {
        Relaunch();
        MediationDoubles doubles;
        MediationDoubles::Initialize(*AdWeave::Instance(),
                                     {MediationDoubles::GoogleConfig(priority)});
        RunFrames(4);
        EXPECT_TRUE(Captured().Contains(
            "[ADWEAVE] ADMOB is not configured. Proceeding with remaining network initialization"))
            << priority;
        // One pass is expected even for "[]", so an empty list still goes through the same step
        // once.
        EXPECT_EQ(PassesStarted(), 1u) << priority;
        // Guards both directions: the network exists for "[1,2]" and must not be created for "[]".
        EXPECT_EQ(doubles.HasFake(Networks::LEVELPLAY_SECONDARY), priority == "[1,2]");
        if (priority == "[1,2]") {
            EXPECT_THAT(doubles.Fake(Networks::LEVELPLAY_SECONDARY).startPriorities,
                        ElementsAre(1));
        }
    }
}

TEST_F(AdWeaveStartupTest, AdMobFailingStartsEveryNetworkAtOnceAndRetriesItEveryThirtySeconds) {
    // The script sets the failure on the fake as it is created, so the very first start attempt
    // already fails.
    Doubles().scripts[Networks::ADMOB] = [](FakeAdNetwork& f) { f.startFailure = "AdMob down"; };
    AdWeave& adWeave = StartLayer("[0,1,2]");
    EXPECT_TRUE(Captured().Contains(LogLevel::Error, "[ADWEAVE] AdMob down"));
    // ADMOB counts in this pass because its start on its own failed: 3 networks instead of the 2
    // seen after a successful start.
    EXPECT_TRUE(InOrder(LayerLines(), {"Initializing (3) Ad networks",
                                       "Initializing ADMOB [1 out of 3 Ad Networks]",
                                       "Initializing LEVELPLAY_PRIMARY [2 out of 3 Ad Networks]"}));
    // A network that never started must not be asked for ads. Indexing the map yields 0 when no
    // request was recorded.
    EXPECT_EQ(Fake(Networks::ADMOB).requests[AdType::AppOpen], 0);

    // Now AdMob comes up on a retry and makes its start-up requests, app-open included.
    Fake(Networks::ADMOB).startFailure.reset();
    // One second past the 30-second interval lets exactly one retry fall due.
    Advance(31);
    // Three attempts: alone, then as first of the pass of three, then the retry. Each carries
    // priority 0.
    EXPECT_THAT(Fake(Networks::ADMOB).startPriorities, ElementsAre(0, 0, 0));
    EXPECT_THAT(adWeave.FailedNetworks(), IsEmpty());
    EXPECT_EQ(Fake(Networks::ADMOB).requests[AdType::AppOpen], 1);
    EXPECT_EQ(Fake(Networks::ADMOB).requests[AdType::Interstitial], 1);
    // Four more intervals of 30 seconds would fit here, so a retry loop still running would raise
    // the count above 3.
    Advance(120);
    EXPECT_EQ(Fake(Networks::ADMOB).startPriorities.size(), 3u);  // no retry once started
}

// However the start-up app-open ad ends, the remaining networks start exactly once.
TEST_F(AdWeaveStartupTest, TheStartUpAppOpenNeverHoldsBackTheRemainingNetworks) {
    // One way for the start-up ad to end. arrange runs before the layer starts and act after the
    // first frames; an empty function means the case needs no such step.
    struct Case {
        std::string name;
        std::function<void(MediationDoubles&)> arrange;
        std::function<void(MediationDoubles&)> act;
    };
    const std::vector<Case> cases = {
        {"refused: no AppOpen placement",
         [](MediationDoubles&) {
             // Replaces the default placements with a banner alone, which leaves the start-up ad
             // without a placement.
             MediationDoubles::SetPlacements({Placement(PlacementNames::Banner)});
         },
         {}},
        {"answered already",
         [](MediationDoubles& d) {
             d.scripts[Networks::ADMOB] = [](FakeAdNetwork& f) {
                 // To the fake this is an ordinary failed load; the message text is all that
                 // separates it from the "no fill" case.
                 f.loadFailure[AdType::AppOpen] = "[ADMOB] - [AppOpen] already available";
             };
         },
         {}},
        {"fails to load",
         [](MediationDoubles& d) {
             d.scripts[Networks::ADMOB] = [](FakeAdNetwork& f) {
                 f.loadFailure[AdType::AppOpen] = "no fill";
             };
         },
         {}},
        {"fails to show",
         [](MediationDoubles& d) {
             d.scripts[Networks::ADMOB] = [](FakeAdNetwork& f) {
                 // The load succeeds, but ShowAd answers AdFailedToShow, so no close event will
                 // ever follow.
                 f.failShow.insert(AdType::AppOpen);
             };
         },
         {}},
        {"never completes, then the scene changes",
         [](MediationDoubles& d) {
             // The load callbacks stay pending in the fake and nobody completes them, so the ad
             // yields neither a success nor a failure.
             d.scripts[Networks::ADMOB] = [](FakeAdNetwork& f) { f.holdLoads = true; };
         },
         [this](MediationDoubles&) {
             RunFrames(10);
             // Ten further frames bring no pass, which proves that the scene change below is what
             // releases the networks.
             EXPECT_EQ(PassesStarted(), 0u);
             // An empty scene body is enough: the test needs the change of scene, not its content.
             engine::Process::Current().Scenes().Register("MainMenu", [] {});
             engine::Process::Current().Scenes().LoadScene("MainMenu");
         }},
        {"shown and closed",
         {},
         [](MediationDoubles& d) { d.Fake(Networks::ADMOB).Close(AdType::AppOpen); }},
    };
    for (const Case& c : cases) {
        Relaunch();
        MediationDoubles doubles;
        if (c.arrange) {
            c.arrange(doubles);
        }
        MediationDoubles::Initialize(*AdWeave::Instance(),
                                     {MediationDoubles::GoogleConfig("[0,1,2]")});
        RunFrames(5);
        if (c.act) {
            c.act(doubles);
        }
        // Leaves time for the released pass and for the requests that follow a network's start.
        Advance(2);
        EXPECT_EQ(PassesStarted(), 1u) << c.name;
        // ADMOB started before the pass, so the pass must not trigger its initial requests a
        // second time.
        EXPECT_EQ(Captured().Count("[ADWEAVE] Requesting ads of ADMOB upon initialization."), 1u)
            << c.name;
        // Fatal because Fake throws for a network that was never created.
        ASSERT_TRUE(doubles.HasFake(Networks::LEVELPLAY_SECONDARY)) << c.name;
        EXPECT_THAT(doubles.Fake(Networks::LEVELPLAY_SECONDARY).startPriorities, ElementsAre(1))
            << c.name;
    }
}

// Repeats the start with the priorities reversed and checks that adapters, loaded ads and the
// consent step are left as they were.
TEST_F(AdWeaveStartupTest, ALaterStartNeitherReplacesAdaptersNorForgetsTheirAds) {
    AdWeave& adWeave = StartLayer("[0,1]");
    // LEVELPLAY_PRIMARY waits for this close. Without it the list below would lack that network's
    // interstitial.
    Fake(Networks::ADMOB).Close(AdType::AppOpen);
    Advance(2);
    ASSERT_NE(adWeave.LoadedAds(AdType::Interstitial), nullptr);
    // A copy, so that a later change to the layer's own list shows up in the comparison.
    const auto holders = *adWeave.LoadedAds(AdType::Interstitial);
    // One interstitial from each of the two networks.
    ASSERT_EQ(holders.size(), 2u);

    MediationDoubles::Initialize(adWeave, {MediationDoubles::GoogleConfig("[1,0]")});
    Advance(2);
    // Equality includes the order, so "[1,0]" must not reshuffle ads that are already loaded.
    EXPECT_EQ(*adWeave.LoadedAds(AdType::Interstitial), holders);
    EXPECT_EQ(Fake(Networks::ADMOB).startPriorities.size(), 1u);
    EXPECT_EQ(Captured().Count("[ADWEAVE] Initializing CMP"), 1u);
}

TEST_F(AdWeaveStartupTest, AProjectArrivingAfterAStartOnPackagedSettingsStartsTheNetworksOnce) {
    AdWeave& adWeave = *AdWeave::Instance();
    // Three empty optionals stand for a start without server data. The layer becomes available but
    // has no network to create.
    adWeave.Initialize(std::nullopt, std::nullopt, std::nullopt);
    RunFrames(3);
    EXPECT_TRUE(Captured().Contains(
        "[ADWEAVE] No data present on server. Reverting to default settings !"));
    EXPECT_TRUE(adWeave.IsAWAvailable());
    EXPECT_FALSE(Doubles().HasFake(Networks::ADMOB));

    // The first project starts the networks; the second repeats it and must change nothing, hence
    // one start with priority 0.
    for (int fetch = 0; fetch < 2; ++fetch) {
        MediationDoubles::Initialize(adWeave, {MediationDoubles::GoogleConfig("[0,1]")});
        RunFrames(3);
    }
    ASSERT_TRUE(Doubles().HasFake(Networks::ADMOB));
    EXPECT_THAT(Fake(Networks::ADMOB).startPriorities, ElementsAre(0));
    EXPECT_EQ(Captured().Count("[ADWEAVE] Initializing ADMOB Ad Network]"), 1u);
}

// One network never starts, another never fills: work grows with time, not with failures.
TEST_F(AdWeaveStartupTest, AnHourOfFailingNetworksKeepsAttemptsAndRoutinesBounded) {
    Doubles().scripts[Networks::LEVELPLAY_PRIMARY] = [](FakeAdNetwork& f) {
        f.startFailure = "LevelPlay down";
    };
    Doubles().scripts[Networks::LEVELPLAY_SECONDARY] = [](FakeAdNetwork& f) {
        // Two of the formats fail and the others load normally, which is why two load-retry chains
        // are expected below.
        for (const AdType t : {AdType::Interstitial, AdType::RewardedVideo}) {
            f.loadFailure[t] = "no fill";
        }
    };
    StartLayer("[1,2]");
    size_t mostRoutines = 0;
    for (int minute = 0; minute < 60; ++minute) {
        Advance(60);
        // Sampled once a minute, so this is the highest count seen at those moments, enough to
        // expose routines that pile up.
        mostRoutines = std::max(mostRoutines, Process().Routines().Count());
    }
    const auto& down = Fake(Networks::LEVELPLAY_PRIMARY);
    const auto& empty = Fake(Networks::LEVELPLAY_SECONDARY);
    // A first attempt, then one every 30 s.
    EXPECT_GE(down.startPriorities.size(), 120u);
    // 3600 / 30 = 120 retries plus the first attempt make 121; the bounds allow one either way.
    EXPECT_LE(down.startPriorities.size(), 122u);
    // At 0.5, 5.5, 15.5, 35.5 and 75.5 s, then every 60 s: 63 loads an hour per format.
    EXPECT_GE(empty.requests.at(AdType::Interstitial), 62);
    // The waits double from 5 to 40 seconds and then stay at 60. Five loads happen by 75.5 s and
    // 58 more fit into the remaining 3524.5 s, which gives 63, again with one either way.
    EXPECT_LE(empty.requests.at(AdType::Interstitial), 64);
    EXPECT_EQ(empty.requests.at(AdType::RewardedVideo), empty.requests.at(AdType::Interstitial));
    // One retry pass, one chain per failing format.
    EXPECT_LE(mostRoutines, 3u);
    // Stored with the test result so that the figures can be compared between runs even while the
    // bounds hold.
    RecordProperty("startAttempts", static_cast<int>(down.startPriorities.size()));
    RecordProperty("loadsPerFormat", empty.requests.at(AdType::Interstitial));
    RecordProperty("mostPendingRoutines", static_cast<int>(mostRoutines));
}

}  // namespace
