/*
 * Turns analytics calls into JSON objects and appends each one to the events file in the data
 * folder. The public methods build the object and hand it to Append, which stamps the time, writes
 * the line and logs a failure.
 */
#include "platform/sdk/AnalyticsSdk.h"

#include <fstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/Process.h"

namespace engine::sdk {

namespace {

// Keys keep their insertion order, so "time" ends each line. Strings must be valid UTF-8, because
// dump() throws otherwise.
void Append(nlohmann::ordered_json event) {
    Process& process = Process::Current();
    event["time"] = process.TimeNow().unscaledTime;
    const auto file = process.DataFolder() / kAnalyticsEventsFile;
    std::ofstream out(file, std::ios::app);
    out << event.dump() << '\n';
    // A file that did not open also leaves the stream failed, so this check covers it too; the
    // event is then dropped.
    if (!out) {
        LogError(fmt::format("Analytics event not written to {0}", file.string()));
    }
}

}  // namespace

void AnalyticsSdk::Initialize() {
    Append({{"kind", "initialize"}});
}

void AnalyticsSdk::DesignEvent(const std::string& eventId) {
    Append({{"kind", "design"}, {"id", eventId}});
}

void AnalyticsSdk::ProgressionEvent(const std::string& status, const std::string& level,
                                    const std::string& secondLevel, int score) {
    nlohmann::ordered_json event{{"kind", "progression"}, {"status", status}, {"level", level}};
    // Any status but "start" takes the other branch, which drops the score and writes level2 even
    // when it is empty.
    if (status == "start") {
        event["score"] = score;
    } else {
        event["level2"] = secondLevel;
    }
    Append(std::move(event));
}

void AnalyticsSdk::AdEvent(const std::string& action, const std::string& adType,
                           const std::string& adSdkName, const std::string& placement) {
    Append({{"kind", "ad"},
            {"action", action},
            {"adType", adType},
            {"adSdkName", adSdkName},
            {"placement", placement}});
}

}  // namespace engine::sdk
