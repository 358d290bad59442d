/*
 * Follows a spotlight ad's display and click into analytics at two levels. The first test calls
 * the adapter directly and reads back the events file it leads to; the second goes through the
 * AdWeave facade and reads the calls recorded by a test double. In both, the app name must arrive
 * unchanged.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "mediation/MediationFixture.h"
#include "networks/AW_GameAnalytics.h"
#include "platform/sdk/AnalyticsSdk.h"

namespace {

using namespace mediation_test;

class QuillonAdsAnalyticsTest : public MediationFixture {
protected:
    // The file holds one JSON object per line, in the order sent.
    std::vector<nlohmann::json> AdEvents() {
        std::vector<nlohmann::json> events;
        std::ifstream in(DataFolder() / engine::sdk::kAnalyticsEventsFile);
        for (std::string line; std::getline(in, line);) {
            auto event = nlohmann::json::parse(line);
            if (event["kind"] == "ad") {
                // The time differs from run to run; without it whole events can be compared for
                // equality.
                event.erase("time");
                events.push_back(std::move(event));
            }
        }
        return events;
    }
};

TEST_F(QuillonAdsAnalyticsTest, TheAdapterSendsVideoAdEventsNamedAfterTheApp) {
    quillon::adweave::AW_GameAnalytics analytics;
    analytics.QuillonAdDisplayed("Rodeo Legends");
    analytics.QuillonAdClicked("Stampede Valley");
    const auto event = [](const char* action, const char* app) {
        return nlohmann::json{{"kind", "ad"},
                              {"action", action},
                              {"adType", "video"},
                              {"sdk", "QuillonAd"},
                              {"placement", app}};
    };
    // Comparing whole lists also fixes the order and rules out extra ad events.
    EXPECT_EQ(AdEvents(), (std::vector<nlohmann::json>{event("show", "Rodeo Legends"),
                                                       event("clicked", "Stampede Valley")}));
    EXPECT_TRUE(Captured().Contains(
        "[ADWEAVE] GameAnalytics: QuillonAds Event -> App Name : Rodeo Legends"));
    EXPECT_TRUE(Captured().Contains(
        "[ADWEAVE] GameAnalytics: QuillonAds Event -> App Name : Stampede Valley"));
}

TEST_F(QuillonAdsAnalyticsTest, TheFacadePassesTheAppNameOnceAnalyticsRuns) {
    AdWeave& adWeave = *AdWeave::Instance();
    adWeave.QuillonAdDisplayed("Early");  // before analytics: dropped
    StartLayer();
    adWeave.QuillonAdDisplayed("Rodeo Legends");
    adWeave.QuillonAdClicked("Rodeo Legends");
    // "Early" is missing from the list, so a call made before StartLayer is not kept and sent
    // later. "Initialize" comes first, ahead of the ad calls.
    EXPECT_EQ(Doubles().analytics, (std::vector<std::string>{"Initialize", "shown:Rodeo Legends",
                                                             "clicked:Rodeo Legends"}));
}

}  // namespace
