#pragma once

#include <string>

namespace engine::sdk {

inline constexpr const char* kAnalyticsEventsFile = "analytics-events.jsonl";

// The analytics sandbox SDK: every event is appended as one JSON line to kAnalyticsEventsFile
// in the data folder.
class AnalyticsSdk {
public:
    static void Initialize();
    static void DesignEvent(const std::string& eventId);
    // status: "start", "complete" or "fail"; a start carries a score, the others a second level.
    static void ProgressionEvent(const std::string& status, const std::string& level,
                                 const std::string& secondLevel, int score);
    static void AdEvent(const std::string& action, const std::string& adType,
                        const std::string& adSdkName, const std::string& placement);
};

}  // namespace engine::sdk
