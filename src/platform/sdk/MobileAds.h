#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/sdk/AdObject.h"

namespace engine::sdk {

// What the game asked of the AdMob-like SDK, for tests and the debugger.
struct MobileAdsCalls {
    int initializeCalls = 0;
    bool pauseOnFullScreenAd = false;
    bool mainThreadEvents = false;
    bool childDirected = false;
};

// The AdMob-like sandbox SDK: start-up and full-screen loads, answering on the process clock as
// the "admob" section of the ad sandbox says.
class MobileAds {
public:
    // The status text of a started SDK; none when the start failed.
    using InitDone = std::function<void(const std::optional<std::string>& status)>;
    // The loaded ad, or an error text, or neither.
    using LoadDone =
        std::function<void(std::shared_ptr<AdObject> ad, const std::optional<std::string>& error)>;

    static void Initialize(InitDone done);
    static void SetPauseOnFullScreenAd(bool pause);
    static void SetMainThreadEvents(bool mainThread);
    static void SetChildDirected(bool childDirected);
    static const MobileAdsCalls& Calls();

    // Loads one full-screen or native ad for the unit; `label` names it on screen.
    static void Load(const std::string& unit, const std::string& label, bool rewarded,
                     LoadDone done);
};

}  // namespace engine::sdk
