/*
 * Declares the event hub of the mediation layer and builds most of it from one macro list. Each
 * row of that list becomes an enum value, an accessor, a raise operation and a printable name, so
 * those four stay in step when a row is added. OnSpotlightClosed is written by hand in each place
 * because its event has no message. Reports can enter through RaiseAdEvent, which also logs and
 * raises the general event, or through a generated raise operation, which raises its one event and
 * nothing else.
 */
#pragma once

#include <string>
#include <vector>

#include <array>
#include <string_view>
#include <utility>

#include "mediation/AdCallbacks.h"
#include "mediation/AdEventType.h"
#include "mediation/AdType.h"
#include "platform/engine/Event.h"
#include "platform/io/EnumNames.h"
#include "shared/ProjectEnums.h"

// The hub's per-format events that carry a message: (event, raise operation).
#define ADWEAVE_FORMAT_EVENTS(X)                                                   \
    X(OnAppOpenLoadSuccess, RaiseAppOpenLoadSuccess)                               \
    X(OnAppOpenLoadFailed, RaiseAppOpenLoadFailed)                                 \
    X(OnAppOpenShowFailed, RaiseAppOpenShowFailed)                                 \
    X(OnAppOpenShown, RaiseAppOpenShown)                                           \
    X(OnAppOpenClosed, RaiseAppOpenClosed)                                         \
    X(OnBannerAdLoadSuccess, RaiseBannerAdLoadSuccess)                             \
    X(OnBannerAdLoadFailed, RaiseBannerAdLoadFailed)                               \
    X(OnBannerAdShown, RaiseBannerAdShown)                                         \
    X(OnBannerAdHidden, RaiseBannerAdHidden)                                       \
    X(OnBannerAdDestroyed, RaiseBannerAdDestroyed)                                 \
    X(OnMrecAdLoadSuccess, RaiseMrecAdLoadSuccess)                                 \
    X(OnMrecAdLoadFailed, RaiseMrecAdLoadFailed)                                   \
    X(OnMrecAdShownEvent, RaiseMrecAdShown)                                        \
    X(OnMrecAdHiddenEvent, RaiseMrecAdHidden)                                      \
    X(OnMrecAdDestroyedEvent, RaiseMrecAdDestroyed)                                \
    X(OnNativeOverlayAdLoadSuccess, RaiseNativeOverlayAdLoadSuccess)               \
    X(OnNativeOverlayAdLoadFailed, RaiseNativeOverlayAdLoadFailed)                 \
    X(OnNativeOverlayAdShown, RaiseNativeOverlayAdShown)                           \
    X(OnNativeOverlayAdHidden, RaiseNativeOverlayAdHidden)                         \
    X(OnNativeOverlayAdDestroyed, RaiseNativeOverlayAdDestroyed)                   \
    X(OnInterstitialAdLoadSuccess, RaiseInterstitialAdLoadSuccess)                 \
    X(OnInterstitialAdLoadFailed, RaiseInterstitialAdLoadFailed)                   \
    X(OnInterstitialAdShownEvent, RaiseInterstitialAdShown)                        \
    X(OnInterstitialAdCloseEvent, RaiseInterstitialAdClosed)                       \
    X(OnRewardedVideoAdLoadSuccess, RaiseRewardedVideoAdLoadSuccess)               \
    X(OnRewardedVideoAdLoadFailed, RaiseRewardedVideoAdLoadFailed)                 \
    X(OnRewardedVideoAdCompleted, RaiseRewardedVideoAdCompleted)                   \
    X(OnRewardedVideoAdShownEvent, RaiseRewardedVideoAdShown)                      \
    X(OnRewardedInterstitialAdLoadSuccess, RaiseRewardedInterstitialAdLoadSuccess) \
    X(OnRewardedInterstitialAdLoadFailed, RaiseRewardedInterstitialAdLoadFailed)   \
    X(OnRewardedInterstitialAdCompleted, RaiseRewardedInterstitialAdCompleted)     \
    X(OnRewardedInterstitialAdShownEvent, RaiseRewardedInterstitialAdShown)        \
    X(OnSpotlightLoadSuccess, RaiseOnSpotlightLoadSuccess)                         \
    X(OnSpotlightLoadFailed, RaiseOnSpotlightLoadFailed)                           \
    X(OnSpotlightShown, RaiseOnSpotlightShown)                                     \
    X(OnSpotlightClicked, RaiseOnSpotlightClicked)                                 \
    X(OnSpotlightHidden, RaiseOnSpotlightHidden)

namespace quillon::adweave {

// The per-format events of the hub; the last one, OnSpotlightClosed, carries no message.
enum class HubEvent {
// Values follow the order of the list from 0: OnAppOpenLoadSuccess is 0, OnAppOpenClosed is 4 and
// OnBannerAdLoadSuccess is 5. They serve as array indexes, so no row may be given a value of its
// own.
#define ADWEAVE_HUB_EVENT_MEMBER(event, raise) event,
    ADWEAVE_FORMAT_EVENTS(ADWEAVE_HUB_EVENT_MEMBER)
#undef ADWEAVE_HUB_EVENT_MEMBER
        OnSpotlightClosed,
};
// OnSpotlightClosed comes after the 37 list rows, so its value equals their number. This holds
// only while it stays last in the enum and the enumerators before it have storage slots.
inline constexpr std::size_t kFormatEventCount =
    static_cast<std::size_t>(HubEvent::OnSpotlightClosed);

// The process-wide hub through which the mediation layer reports what happened to its ads.
// Subscribe with an engine object and a member function (skipped once the object is destroyed)
// or Connect a callable for as long as its subscription lives. A throwing handler is logged and
// the others still run.
class AdWeaveEvents {
public:
    using TextEvent = engine::Event<const AdMessage&>;

    // The bool in this event and the next is true for a successful start.
    static engine::Event<bool, const AdMessage&>& OnPluginInitializeEvent();
    static engine::Event<bool, shared::Networks, const AdMessage&>& OnNetworkInitializeEvent();
    // Carries every report made through RaiseAdEvent, including those with no event of their own
    // format.
    static engine::Event<AdType, AdEventType, const AdMessage&>& OnAdEvent();
    // Takes any event from the list; HubEvent::OnSpotlightClosed has no slot and makes it throw,
    // so use the accessor below for that one.
    static TextEvent& Event(HubEvent event);
    static engine::Event<>& OnSpotlightClosed();

    // Plugin, network and ad reports share this limit, so a burst of ad events can push out the
    // start-up texts.
    static constexpr std::size_t kRecentEventCount = 50;
    // The log texts of the latest plugin, network and ad events, oldest first.
    static std::vector<std::string> RecentEvents();

// The argument named event is used twice: as the name of the accessor and, after HubEvent::, as
// the index of its slot. Each raise operation goes straight to that slot, with no log line, no
// entry in RecentEvents and no OnAdEvent.
#define ADWEAVE_HUB_EVENT_OPERATIONS(event, raise) \
    static TextEvent& event() {                    \
        return Event(HubEvent::event);             \
    }                                              \
    static void raise(const AdMessage& message) {  \
        Event(HubEvent::event).Raise(message);     \
    }
    // The row for OnBannerAdShown, for example, yields OnBannerAdShown() for subscribing and
    // RaiseBannerAdShown(message) for raising. A new row also needs an entry in the dispatch table
    // of the source file before RaiseAdEvent can reach it.
    ADWEAVE_FORMAT_EVENTS(ADWEAVE_HUB_EVENT_OPERATIONS)
#undef ADWEAVE_HUB_EVENT_OPERATIONS
    static void RaiseOnSpotlightClosed() {
        // Like the generated operations, this neither logs nor raises OnAdEvent.
        OnSpotlightClosed().Raise();
    }

    // This and the network version log first and then raise, so the text is already in
    // RecentEvents when the event goes out.
    static void RaisePluginInitializeEvent(bool success, const AdMessage& message);
    static void RaiseNetworkInitializeEvent(bool success, shared::Networks network,
                                            const AdMessage& message);
    // The format's event from the dispatch table, one log line, then OnAdEvent.
    static void RaiseAdEvent(AdType adType, AdEventType eventType, const AdMessage& message);
};

}  // namespace quillon::adweave

namespace engine {

// Pairs each hub event with its own identifier as text, made by the # operator, so renaming a row
// renames its text too.
template <>
struct EnumNames<quillon::adweave::HubEvent> {
    using E = quillon::adweave::HubEvent;
    // One entry more than the list has rows, 38 in all, to make room for the handwritten
    // OnSpotlightClosed. With too small a size the initializer would not compile; with too large a
    // one, empty names would fill the end.
    static constexpr std::array<std::pair<E, std::string_view>,
                                quillon::adweave::kFormatEventCount + 1>
        names{{
#define ADWEAVE_HUB_EVENT_NAME(event, raise) {E::event, #event},
            ADWEAVE_FORMAT_EVENTS(ADWEAVE_HUB_EVENT_NAME)
#undef ADWEAVE_HUB_EVENT_NAME
                {E::OnSpotlightClosed, "OnSpotlightClosed"},
        }};
};

}  // namespace engine
