#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/io/EnumNames.h"
#include "platform/io/NamedEnumConverter.h"
#include "platform/io/Record.h"

namespace engine::sdk {

// How a sandbox SDK answers one call.
enum class SandboxAnswer : int32_t {
    Succeed = 0,  // fill, or a successful start
    Fail = 1,     // an error with the configured text
    Empty = 2,    // neither an ad nor an error (AdMob loads only)
    Silent = 3,   // never answers
};

// The load script of one ad unit; the entry with an empty unit serves every other unit.
struct UnitScript {
    std::string unit;
    SandboxAnswer answer = SandboxAnswer::Succeed;
    std::string error = "No fill";
    int32_t errorCode = 509;
    double latency = 0.5;

    static constexpr auto Fields() {
        return std::make_tuple(
            Field("unit", &UnitScript::unit), Field("answer", &UnitScript::answer),
            Field("error", &UnitScript::error), Field("errorCode", &UnitScript::errorCode),
            Field("latency", &UnitScript::latency));
    }
};

// What a full-screen ad does once it is on screen.
struct ShowScript {
    double closeAfter = 5;   // seconds until it closes by itself; 0: only the close button
    std::string showError;   // non-empty: presenting fails with this text
    double paidAfter = 0.5;  // seconds after the impression until the paid event

    static constexpr auto Fields() {
        return std::make_tuple(Field("closeAfter", &ShowScript::closeAfter),
                               Field("showError", &ShowScript::showError),
                               Field("paidAfter", &ShowScript::paidAfter));
    }
};

struct AdMobSandbox {
    SandboxAnswer init = SandboxAnswer::Succeed;
    double initLatency = 0.2;
    std::vector<UnitScript> units;
    ShowScript show;

    static constexpr auto Fields() {
        return std::make_tuple(
            Field("init", &AdMobSandbox::init), Field("initLatency", &AdMobSandbox::initLatency),
            Field("units", &AdMobSandbox::units), Field("show", &AdMobSandbox::show));
    }
};

struct LevelPlaySandbox {
    SandboxAnswer init = SandboxAnswer::Succeed;
    std::string initError = "Init failed";
    int32_t initErrorCode = 508;
    double initLatency = 0.2;
    std::vector<UnitScript> units;
    ShowScript show;

    static constexpr auto Fields() {
        return std::make_tuple(Field("init", &LevelPlaySandbox::init),
                               Field("initError", &LevelPlaySandbox::initError),
                               Field("initErrorCode", &LevelPlaySandbox::initErrorCode),
                               Field("initLatency", &LevelPlaySandbox::initLatency),
                               Field("units", &LevelPlaySandbox::units),
                               Field("show", &LevelPlaySandbox::show));
    }
};

struct ConsentSandbox {
    bool gdprApplies = false;
    std::string loadError;  // non-empty: the platform fails to load with this text
    double latency = 0.2;
    bool userConsents = true;  // the user's answer to the dialog; false: never answers
    double answerDelay = 2;

    static constexpr auto Fields() {
        return std::make_tuple(Field("gdprApplies", &ConsentSandbox::gdprApplies),
                               Field("loadError", &ConsentSandbox::loadError),
                               Field("latency", &ConsentSandbox::latency),
                               Field("userConsents", &ConsentSandbox::userConsents),
                               Field("answerDelay", &ConsentSandbox::answerDelay));
    }
};

// The display the ads are laid out on.
struct DisplaySandbox {
    int32_t width = 1080;
    int32_t height = 1920;
    float dpi = 420;  // 0 reads as 160

    static constexpr auto Fields() {
        return std::make_tuple(Field("width", &DisplaySandbox::width),
                               Field("height", &DisplaySandbox::height),
                               Field("dpi", &DisplaySandbox::dpi));
    }
};

// The videos the sandbox video player plays.
struct VideoSandbox {
    double length = 15;  // seconds every video plays

    static constexpr auto Fields() {
        return std::make_tuple(Field("length", &VideoSandbox::length));
    }
};

struct AdsSandbox {
    AdMobSandbox admob;
    LevelPlaySandbox levelplay;
    ConsentSandbox consent;
    int32_t trackingStatus = 3;  // the platform's app-tracking status, 0-3
    DisplaySandbox display;
    VideoSandbox video;

    static constexpr auto Fields() {
        return std::make_tuple(Field("admob", &AdsSandbox::admob),
                               Field("levelplay", &AdsSandbox::levelplay),
                               Field("consent", &AdsSandbox::consent),
                               Field("trackingStatus", &AdsSandbox::trackingStatus),
                               Field("display", &AdsSandbox::display),
                               Field("video", &AdsSandbox::video));
    }
};

inline constexpr const char* kSandboxAdsFile = "sandbox-ads.json";

// This process's ad sandbox, read once from kSandboxAdsFile in the data folder when it exists;
// tests change it in place.
AdsSandbox& AdsConfig();

// The script of a unit: its own entry, else the catch-all one, else the defaults.
UnitScript ScriptOf(const std::vector<UnitScript>& units, const std::string& unit);

}  // namespace engine::sdk

namespace engine {

template <>
struct EnumNames<sdk::SandboxAnswer> {
    using E = sdk::SandboxAnswer;
    static constexpr std::array<std::pair<E, std::string_view>, 4> names{{
        {E::Succeed, "Succeed"},
        {E::Fail, "Fail"},
        {E::Empty, "Empty"},
        {E::Silent, "Silent"},
    }};
};

template <>
struct ValueConverter<sdk::SandboxAnswer> : NamedEnumConverter<sdk::SandboxAnswer> {};

}  // namespace engine
