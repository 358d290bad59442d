/*
 * Runs the game against a local back end with sandbox ad networks and checks what a launch leaves
 * behind: the order of the log lines from consent to the first banner, and the analytics events on
 * disk. A test first drives frames until the banner line turns up in the captured log, then reads
 * the log and the events file. The events file lies in the data folder and is carried over a
 * relaunch, which is how the test tells an event sent once from one sent at each start.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/backend/BackendTestData.h"
#include "game/JourneyFixture.h"
#include "platform/io/AtomicFile.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "support/InOrder.h"
#include "support/RunningBackend.h"

namespace {

// The shipped game on the sandbox networks, with its project from the local back end.
class SandboxAdsJourneyTest : public journey_test::BackendJourneyFixture {
protected:
    // Starts the game and runs until the banner has loaded.
    void StartUntilBanner() {
        StartGame();
        // The loop gives up after 3000 frames, at least three seconds of sleeping, without
        // reporting anything. Callers therefore have to check for the banner line themselves.
        for (int frame = 0; frame < 3000 && !HasLine("[ADWEAVE] [AdLoaded] : [Banner]"); ++frame) {
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the fetch is real time
        }
    }
    // Matching by prefix lets a caller leave out the tail of a line, such as the network name that
    // follows "[Banner]" in the loaded message.
    testing::AssertionResult HasLine(const std::string& prefix) {
        return testing_support::HasLine(Captured(), prefix, testing_support::LineMatch::Prefix);
    }
    // The design events of the analytics file, in the order written.
    std::vector<std::string> AnalyticsIds() {
        std::vector<std::string> ids;
        // A file that can't be read counts as empty text, so the result is an empty list and the
        // caller's comparison fails with a readable difference.
        std::istringstream text(
            engine::ReadWholeFile(DataFolder() / engine::sdk::kAnalyticsEventsFile).value_or(""));
        for (std::string line; std::getline(text, line);) {
            // The last argument turns parse exceptions off. A malformed line then gives a
            // discarded value, which is not an object, so the next check skips it.
            const auto event = nlohmann::json::parse(line, nullptr, false);
            // The empty defaults let an event without a "kind" drop out here, while a design event
            // without an "id" still adds an empty string and so shows up in the comparison.
            if (event.is_object() && event.value("kind", "") == "design") {
                ids.push_back(event.value("id", ""));
            }
        }
        return ids;
    }

};

TEST_F(SandboxAdsJourneyTest, StartsEveryNetworkAfterConsentAndCountsTheFirstOpenOnce) {
    StartUntilBanner();
    std::vector<std::string> lines;
    for (const auto& line : Captured().Lines()) {
        // The amount of memory depends on the machine, so the whole line is swapped for a fixed
        // text that the expected list can name. For example, "[ADWEAVE] System Memory: 8192 MB"
        // becomes "System Memory"; other lines are kept as they are.
        lines.push_back(line.text.starts_with("[ADWEAVE] System Memory: ") &&
                                line.text.ends_with(" MB")
                            ? "System Memory"
                            : line.text);
    }
    const std::string appOpenUnit = "ca-app-pub-7391046258173920/4127000101";
    // The sequence has four stages: the privacy flow, then tracking and analytics, then the first
    // network with its app open ad, and last the two remaining networks with the banner. The
    // remaining networks are expected after the app open ad has closed. Priorities are counted
    // separately in the two groups, so both ADMOB and LEVELPLAY_PRIMARY report 0.
    EXPECT_TRUE(testing_support::InOrder(
        lines,
        {
            "[ADWEAVE] Initializing CMP",
            "[ADWEAVE] [InMobi] Initializing Consent form with pCode: p-quillon-sandbox",
            "[ADWEAVE] [InMobi] Consent form loaded successfully.",
            "[ADWEAVE] Plugin Initialization successful: Privacy flow completed.",
            "[ADWEAVE] Initializing Plugin",
            "[ADWEAVE] Overriding project data with: Logs(True) | TestAds(False) | "
            "NetworkAds(True) | CrossPromo(True)",
            "[ADWEAVE] Overriding Google config data with: NetworkPriority([0, 1, 2])",
            "[ADWEAVE] Initializing AppTracking",
            "[ADWEAVE] AppTracking Initialized with value: 1 (AppTracking authorization "
            "authorized.)",
            "System Memory",
            "[ADWEAVE] Initializing Analytics",
            "[ADWEAVE] Initializing GameAnalytics",
            "[ADWEAVE] Initializing ADMOB Ad Network]",
            "[ADWEAVE] [ADMOB] Initialization successful. Priority was set to 0",
            "[ADWEAVE] Requesting App Open ad for app startup",
            "[ADWEAVE] [ADMOB] Requesting AppOpen",
            "[ADWEAVE] Showing App Open ad for app startup",
            "[ADWEAVE] Showing AppOpen using ADMOB for placement AppOpen.",
            "[ADWEAVE] Toggling Ad loader state to : True",
            "[ADWEAVE] [AdShown] : [AppOpen] : [ADMOB] AppOpen shown for ad unit: " + appOpenUnit,
            "[ADWEAVE] Toggling Ad loader state to : False",
            "[ADWEAVE] [AdClosed] : [AppOpen] : [ADMOB] AppOpen closed for ad unit: " + appOpenUnit,
            "[ADWEAVE] Initializing (2) Ad networks",
            "[ADWEAVE] Initializing LEVELPLAY_PRIMARY [1 out of 2 Ad Networks]",
            "[ADWEAVE] Initializing LEVELPLAY_SECONDARY [2 out of 2 Ad Networks]",
            "[ADWEAVE] [LEVELPLAY_PRIMARY] Initialization successful using app key: 1f3a9c2e. "
            "Priority was set to 0",
            "[ADWEAVE] [LEVELPLAY_SECONDARY] Initialization successful using app key: 1f3a9c2e. "
            "Priority was set to 1",
            "[ADWEAVE] Requesting ad from LEVELPLAY_PRIMARY for Banner",
            "[ADWEAVE] [AdLoaded] : [Banner] : [LEVELPLAY_PRIMARY] - [Banner] loaded successfully",
        }));
    EXPECT_TRUE(HasLine("[ADWEAVE] [AdLoaded] : [Banner]"));
    // A first launch writes both events, with the first open ahead of the app start.
    EXPECT_EQ(AnalyticsIds(), (std::vector<std::string>{"first_open", "app_start"}));

    Relaunch();
    StartUntilBanner();
    EXPECT_TRUE(HasLine("[ADWEAVE] [AdLoaded] : [Banner]"));
    // The list covers both launches because the file is appended to. The second launch adds just
    // an app start, so a repeated "first_open" would show up as a fourth entry.
    EXPECT_EQ(AnalyticsIds(), (std::vector<std::string>{"first_open", "app_start", "app_start"}));
}

}  // namespace
