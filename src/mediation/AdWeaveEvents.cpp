/*
 * Turns reports about plugin start, network start and ad activity into events for subscribers, and
 * keeps a short text history of them. The state sits in one Hub per engine process, which the
 * accessors hand out by reference. An ad report is looked up in a fixed table by format and event
 * type; a matching row raises its hub event and sets the log level, then the report is logged and
 * raised once more as the general ad event. Plugin and network reports are logged and raised
 * without the table.
 */
#include "mediation/AdWeaveEvents.h"

#include <algorithm>
#include <array>
#include <deque>

#include "platform/engine/Process.h"
#include "shared/SharedUtils.h"

namespace quillon::adweave {

namespace {

using shared::SharedUtils;
using Level = SharedUtils::MessageTypes;
using enum HubEvent;

struct Hub {
    engine::Event<bool, const AdMessage&> pluginInitialize;
    engine::Event<bool, shared::Networks, const AdMessage&> networkInitialize;
    engine::Event<AdType, AdEventType, const AdMessage&> adEvent;
    // Slot n belongs to the HubEvent with value n, so the slots follow the order of the enum.
    std::array<AdWeaveEvents::TextEvent, kFormatEventCount> formatEvents;
    // Kept outside the array because it has no message argument and so is of another type.
    engine::Event<> spotlightClosed;
    // Oldest text at the front, newest at the back; LogEvent keeps the length within
    // kRecentEventCount.
    std::deque<std::string> recent;
};

Hub& Current() {
    return engine::Process::Current().State<Hub>();
}

// One row per (format, event) pair that has a hub event; the level of its log line.
struct Dispatch {
    AdType adType;
    AdEventType eventType;
    HubEvent event;
    // Rows that give no level log at Info.
    Level level = Level::Info;
};

constexpr Level W = Level::Warning;
using A = AdType;
using E = AdEventType;

// Each pair appears once, so the order of the rows does not affect the lookup. Two pairs may share
// a hub event: a banner's AdClosed and AdHidden both raise OnBannerAdHidden. A pair without a row,
// such as RewardedVideo with AdClosed, is still logged and still reaches OnAdEvent.
constexpr Dispatch kDispatch[] = {
    {A::Banner, E::AdLoaded, OnBannerAdLoadSuccess},
    {A::Banner, E::AdFailedToLoad, OnBannerAdLoadFailed, W},
    {A::Banner, E::AdShown, OnBannerAdShown},
    {A::Banner, E::AdFailedToShow, OnBannerAdDestroyed, W},
    {A::Banner, E::AdClosed, OnBannerAdHidden},
    {A::Banner, E::AdHidden, OnBannerAdHidden},
    {A::Interstitial, E::AdLoaded, OnInterstitialAdLoadSuccess},
    {A::Interstitial, E::AdFailedToLoad, OnInterstitialAdLoadFailed, W},
    {A::Interstitial, E::AdShown, OnInterstitialAdShownEvent},
    {A::Interstitial, E::AdClosed, OnInterstitialAdCloseEvent, W},
    {A::RewardedVideo, E::AdLoaded, OnRewardedVideoAdLoadSuccess},
    {A::RewardedVideo, E::AdFailedToLoad, OnRewardedVideoAdLoadFailed, W},
    {A::RewardedVideo, E::AdShown, OnRewardedVideoAdShownEvent},
    {A::RewardedVideo, E::AdRewarded, OnRewardedVideoAdCompleted},
    {A::AppOpen, E::AdLoaded, OnAppOpenLoadSuccess},
    {A::AppOpen, E::AdFailedToLoad, OnAppOpenLoadFailed, W},
    {A::AppOpen, E::AdShown, OnAppOpenShown},
    {A::AppOpen, E::AdFailedToShow, OnAppOpenShowFailed, W},
    {A::AppOpen, E::AdClosed, OnAppOpenClosed},
    {A::MediumRectangle, E::AdLoaded, OnMrecAdLoadSuccess},
    {A::MediumRectangle, E::AdFailedToLoad, OnMrecAdLoadFailed, W},
    {A::MediumRectangle, E::AdShown, OnMrecAdShownEvent},
    {A::MediumRectangle, E::AdFailedToShow, OnMrecAdDestroyedEvent, W},
    {A::MediumRectangle, E::AdClosed, OnMrecAdHiddenEvent},
    {A::MediumRectangle, E::AdHidden, OnMrecAdHiddenEvent},
    {A::MediumRectangle, E::AdDestroyed, OnMrecAdDestroyedEvent, W},
    {A::NativeOverlay, E::AdLoaded, OnNativeOverlayAdLoadSuccess},
    {A::NativeOverlay, E::AdFailedToLoad, OnNativeOverlayAdLoadFailed, W},
    {A::NativeOverlay, E::AdShown, OnNativeOverlayAdShown},
    {A::NativeOverlay, E::AdFailedToShow, OnNativeOverlayAdDestroyed, W},
    {A::NativeOverlay, E::AdClosed, OnNativeOverlayAdHidden},
    {A::RewardedInterstitial, E::AdLoaded, OnRewardedInterstitialAdLoadSuccess},
    {A::RewardedInterstitial, E::AdFailedToLoad, OnRewardedInterstitialAdLoadFailed, W},
    {A::RewardedInterstitial, E::AdShown, OnRewardedInterstitialAdShownEvent},
    {A::RewardedInterstitial, E::AdRewarded, OnRewardedInterstitialAdCompleted},
    {A::Spotlight, E::AdLoaded, OnSpotlightLoadSuccess},
    {A::Spotlight, E::AdFailedToLoad, OnSpotlightLoadFailed, W},
    {A::Spotlight, E::AdShown, OnSpotlightShown},
    {A::Spotlight, E::AdClicked, OnSpotlightClicked},
    {A::Spotlight, E::AdClosed, OnSpotlightClosed},
    {A::Spotlight, E::AdHidden, OnSpotlightHidden},
};

const Dispatch* DispatchOf(AdType adType, AdEventType eventType) {
    const auto* found = std::ranges::find_if(kDispatch, [&](const Dispatch& row) {
        return row.adType == adType && row.eventType == eventType;
    });
    // nullptr is an ordinary answer: RaiseAdEvent takes it as no hub event and Info level.
    return found != std::end(kDispatch) ? found : nullptr;
}

void Raise(HubEvent event, const AdMessage& message) {
    // OnSpotlightClosed has the value 37, one past the last slot (36) of formatEvents, so Event
    // would throw for it. Its event takes no argument, so the message is dropped here.
    if (event == OnSpotlightClosed) {
        AdWeaveEvents::RaiseOnSpotlightClosed();
    } else {
        AdWeaveEvents::Event(event).Raise(message);
    }
}

// Logs the event's text and keeps it among the recent ones.
void LogEvent(const std::string& text, Level level) {
    SharedUtils::Log(text, SharedUtils::MessageSource::AW, level);
    auto& recent = Current().recent;
    recent.push_back(text);
    // Each call adds one text, so one removal is enough: the 51st text pushes out the oldest and
    // leaves 50.
    if (recent.size() > AdWeaveEvents::kRecentEventCount) {
        recent.pop_front();
    }
}

std::string_view Outcome(bool success) {
    return success ? "successful" : "failed";
}

}  // namespace

engine::Event<bool, const AdMessage&>& AdWeaveEvents::OnPluginInitializeEvent() {
    return Current().pluginInitialize;
}

engine::Event<bool, shared::Networks, const AdMessage&>& AdWeaveEvents::OnNetworkInitializeEvent() {
    return Current().networkInitialize;
}

engine::Event<AdType, AdEventType, const AdMessage&>& AdWeaveEvents::OnAdEvent() {
    return Current().adEvent;
}

AdWeaveEvents::TextEvent& AdWeaveEvents::Event(HubEvent event) {
    // The range is checked: HubEvent::OnSpotlightClosed has no slot and throws std::out_of_range
    // instead of reading past the array.
    return Current().formatEvents.at(static_cast<std::size_t>(event));
}

engine::Event<>& AdWeaveEvents::OnSpotlightClosed() {
    return Current().spotlightClosed;
}

std::vector<std::string> AdWeaveEvents::RecentEvents() {
    const auto& recent = Current().recent;
    // Returns a copy, so events raised later do not change a list the caller already holds.
    return {recent.begin(), recent.end()};
}

void AdWeaveEvents::RaisePluginInitializeEvent(bool success, const AdMessage& message) {
    // A missing message is logged as empty text, as in "Plugin Initialization failed: ", while
    // subscribers receive the message as it came.
    LogEvent(std::string("Plugin Initialization ") + std::string(Outcome(success)) + ": " +
                 message.value_or(""),
             Level::Info);
    OnPluginInitializeEvent().Raise(success, message);
}

void AdWeaveEvents::RaiseNetworkInitializeEvent(bool success, shared::Networks network,
                                                const AdMessage& message) {
    // The text is the message alone; the success flag and the network travel with the event.
    LogEvent(message.value_or(""), Level::Info);
    OnNetworkInitializeEvent().Raise(success, network, message);
}

void AdWeaveEvents::RaiseAdEvent(AdType adType, AdEventType eventType, const AdMessage& message) {
    const Dispatch* row = DispatchOf(adType, eventType);
    if (row != nullptr) {
        // Raised before the log entry is made, so the text of this report is not yet in
        // RecentEvents at this point.
        Raise(row->event, message);
    }
    LogEvent(std::string("[") + std::string(engine::ToString(eventType)) + "] : [" +
                 std::string(engine::ToString(adType)) + "] : " + message.value_or(""),
             row != nullptr ? row->level : Level::Info);
    // Raised for every pair, with or without a row, and after the text has joined the recent ones.
    OnAdEvent().Raise(adType, eventType, message);
}

}  // namespace quillon::adweave
