#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "networks/AW_GameAnalytics.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/io/Preferences.h"
#include "support/TestProcess.h"

namespace {

class AW_GameAnalyticsTest : public testing_support::TestProcess {
protected:
    std::vector<std::string> DesignIds() {
        std::vector<std::string> ids;
        std::ifstream in(DataFolder() / engine::sdk::kAnalyticsEventsFile);
        for (std::string line; std::getline(in, line);) {
            const auto event = nlohmann::json::parse(line);
            if (event["kind"] == "design") {
                ids.push_back(event["id"]);
            }
        }
        return ids;
    }
};

TEST_F(AW_GameAnalyticsTest, FirstOpenIsSentOncePerInstallationAndStoredAtOnce) {
    quillon::adweave::AW_GameAnalytics().Initialize();
    EXPECT_EQ(DesignIds(), (std::vector<std::string>{"first_open", "app_start"}));
    EXPECT_FALSE(Process().Prefs().IsDirty());  // saved before any quit
    Relaunch();
    quillon::adweave::AW_GameAnalytics analytics;
    analytics.Initialize();
    analytics.GenericDesignEvent("RateUs_Open");
    EXPECT_EQ(DesignIds(),
              (std::vector<std::string>{"first_open", "app_start", "app_start", "rateus_open"}));
    EXPECT_TRUE(
        Captured().Contains("[ADWEAVE] GameAnalytics: Design Event -> Event Name : rateus_open"));
}

}  // namespace
