/*
 * Answers SDK start-up as the sandbox configuration says and records what the game asked for. Init
 * notes the key and schedules one outcome event, while the other requests only update the call
 * record. Events and records share one slot per process, so subscribers and callers reach the same
 * state through the static methods.
 */
#include "platform/sdk/LevelPlaySdk.h"

#include "platform/engine/Process.h"
#include "platform/sdk/SandboxAds.h"
#include "platform/sdk/SdkTimer.h"

namespace engine::sdk {

namespace {

constexpr double kSandboxRevenue = 0.001;

struct LevelPlaySlot {
    Event<const std::string&> initSucceeded;
    Event<const std::string&, int32_t> initFailed;
    Event<const ImpressionData&> impressionData;
    LevelPlayCalls calls;
};

LevelPlaySlot& Slot() {
    return Process::Current().State<LevelPlaySlot>();
}

}  // namespace

Event<const std::string&>& LevelPlaySdk::OnInitSucceeded() {
    return Slot().initSucceeded;
}

Event<const std::string&, int32_t>& LevelPlaySdk::OnInitFailed() {
    return Slot().initFailed;
}

Event<const ImpressionData&>& LevelPlaySdk::OnImpressionData() {
    return Slot().impressionData;
}

// The key is recorded before the configuration is checked, so even a silent start shows up in
// Calls. Each call schedules its own answer, so two calls announce two outcomes.
void LevelPlaySdk::Init(const std::string& appKey) {
    Slot().calls.initAppKeys.push_back(appKey);
    const LevelPlaySandbox config = AdsConfig().levelplay;
    if (config.init == SandboxAnswer::Silent) {
        return;
    }
    // The configuration is captured by value because the callback runs after this function has
    // returned.
    After(config.initLatency, [config] {
        if (config.init == SandboxAnswer::Succeed) {
            Slot().initSucceeded.Raise("{}");
        } else {
            Slot().initFailed.Raise(config.initError, config.initErrorCode);
        }
    });
}

void LevelPlaySdk::ValidateIntegration() {
    ++Slot().calls.validations;
}

void LevelPlaySdk::SetMetaData(const std::string& key, const std::string& value) {
    Slot().calls.metaData.emplace_back(key, value);
}

void LevelPlaySdk::LaunchTestSuite() {
    ++Slot().calls.testSuiteLaunches;
}

const LevelPlayCalls& LevelPlaySdk::Calls() {
    return Slot().calls;
}

// Raised directly, so subscribers run before the call returns. Each impression carries the same
// revenue: three add up to 0.003.
void LevelPlaySdk::ReportImpression(const std::string& adUnit, const std::string& adFormat) {
    Slot().impressionData.Raise(ImpressionData{adUnit, adFormat, kSandboxRevenue});
}

}  // namespace engine::sdk
