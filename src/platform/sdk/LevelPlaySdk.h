#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Event.h"

namespace engine::sdk {

// One impression of a LevelPlay-like ad.
struct ImpressionData {
    std::string adUnit;
    std::string adFormat;
    double revenue = 0;
};

// What the game asked of the LevelPlay-like SDK, for tests and the debugger.
struct LevelPlayCalls {
    std::vector<std::string> initAppKeys;
    int validations = 0;
    std::vector<std::pair<std::string, std::string>> metaData;
    int testSuiteLaunches = 0;
};

// The LevelPlay-like sandbox SDK: a process-wide start-up that announces its outcome to every
// subscriber, as the "levelplay" section of the ad sandbox says, and the impression feed of its
// ads (AdObject and BannerView of SdkNetwork::LevelPlay).
class LevelPlaySdk {
public:
    static Event<const std::string&>& OnInitSucceeded();  // the configuration text
    static Event<const std::string&, int32_t>& OnInitFailed();
    static Event<const ImpressionData&>& OnImpressionData();

    static void Init(const std::string& appKey);
    static void ValidateIntegration();
    static void SetMetaData(const std::string& key, const std::string& value);
    static void LaunchTestSuite();
    static const LevelPlayCalls& Calls();

    static void ReportImpression(const std::string& adUnit, const std::string& adFormat);
};

}  // namespace engine::sdk
