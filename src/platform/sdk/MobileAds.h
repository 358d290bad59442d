#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/io/EnumNames.h"
#include "platform/sdk/AdObject.h"

namespace engine::sdk {

enum class AppState { Foreground, Background };

// The AdMob-like SDK's application-state notification: the app went to the background or came
// back to the foreground (the application's pause and resume).
class AppStateEventNotifier {
public:
    static Event<AppState>& AppStateChanged();
};

// The revenue of one paid ad event.
struct AdValue {
    int64_t valueMicros = 0;
    std::string currencyCode;
};

// Which ad source served a loaded ad.
struct ResponseInfo {
    std::string responseId;
};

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

namespace engine {

template <>
struct EnumNames<sdk::AppState> {
    using E = sdk::AppState;
    static constexpr std::array<std::pair<E, std::string_view>, 2> names{
        {{E::Foreground, "Foreground"}, {E::Background, "Background"}}};
};

}  // namespace engine
