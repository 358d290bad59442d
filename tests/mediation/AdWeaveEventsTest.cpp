/*
 * Checks the event hub through which ad events reach the log and their listeners. RaiseAdEvent
 * takes a format, an event type and an optional message; it writes one log line, fires the
 * matching format event if there is one, and also fires the general OnAdEvent. The tests connect
 * recorders, raise events and compare what arrived with the captured log. Start-up events and
 * scene listeners that are destroyed, throw or unsubscribe during a call are covered as well.
 */
#include "mediation/AdWeaveEvents.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "support/TestProcess.h"

namespace {

using namespace quillon::adweave;
using engine::LogLevel;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class AdWeaveEventsTest : public testing_support::TestProcess {
protected:
    // Records which hub events fire and with what.
    void ListenToEveryFormatEvent() {
        // Walks the enum by number, so a format event added within kFormatEventCount is recorded
        // without a change here. The event is captured by value because the loop variable is gone
        // when the handler runs.
        for (std::size_t i = 0; i < kFormatEventCount; ++i) {
            const auto event = static_cast<HubEvent>(i);
            subscriptions_.push_back(
                AdWeaveEvents::Event(event).Connect([this, event](const AdMessage& message) {
                    fired_.push_back({event, message});
                }));
        }
        // This event carries no message, so it has its own connection outside the loop, and an
        // absent message is recorded in its place.
        subscriptions_.push_back(AdWeaveEvents::OnSpotlightClosed().Connect([this] {
            fired_.push_back({HubEvent::OnSpotlightClosed, std::nullopt});
        }));
    }

    std::vector<std::pair<HubEvent, AdMessage>> fired_;
    // Keeps the connections for the length of the test. Members are destroyed in reverse order, so
    // these go before fired_, which the handlers write to.
    std::vector<engine::Subscription> subscriptions_;
};

// One expected route: a format and event type, the hub event they fire and the log level. The
// check reads the event without testing for a value, so a listed row must name one.
struct Row {
    AdType adType;
    AdEventType eventType;
    std::optional<HubEvent> event;
    LogLevel level;
};

// Tries every pair of format and event type, not just the listed ones, so an unwanted route is
// caught as well as a lost one. For example, Banner with AdFailedToShow fires OnBannerAdDestroyed
// and logs a warning, while Interstitial with AdFailedToShow is not listed and so may fire no
// format event and must log at Info.
TEST_F(AdWeaveEventsTest, EveryFormatAndEventReachesItsHubEventAndLogLine) {
    using A = AdType;
    using E = AdEventType;
    using H = HubEvent;
    constexpr LogLevel I = LogLevel::Info;
    constexpr LogLevel W = LogLevel::Warning;
    // As the dispatch table reads; pairs not listed reach only the log (Info) and OnAdEvent.
    const std::vector<Row> listed = {
        {A::Banner, E::AdLoaded, H::OnBannerAdLoadSuccess, I},
        {A::Banner, E::AdFailedToLoad, H::OnBannerAdLoadFailed, W},
        {A::Banner, E::AdShown, H::OnBannerAdShown, I},
        {A::Banner, E::AdFailedToShow, H::OnBannerAdDestroyed, W},
        {A::Banner, E::AdClosed, H::OnBannerAdHidden, I},
        {A::Banner, E::AdHidden, H::OnBannerAdHidden, I},
        {A::Interstitial, E::AdLoaded, H::OnInterstitialAdLoadSuccess, I},
        {A::Interstitial, E::AdFailedToLoad, H::OnInterstitialAdLoadFailed, W},
        {A::Interstitial, E::AdShown, H::OnInterstitialAdShownEvent, I},
        {A::Interstitial, E::AdClosed, H::OnInterstitialAdCloseEvent, W},
        {A::RewardedVideo, E::AdLoaded, H::OnRewardedVideoAdLoadSuccess, I},
        {A::RewardedVideo, E::AdFailedToLoad, H::OnRewardedVideoAdLoadFailed, W},
        {A::RewardedVideo, E::AdShown, H::OnRewardedVideoAdShownEvent, I},
        {A::RewardedVideo, E::AdRewarded, H::OnRewardedVideoAdCompleted, I},
        {A::AppOpen, E::AdLoaded, H::OnAppOpenLoadSuccess, I},
        {A::AppOpen, E::AdFailedToLoad, H::OnAppOpenLoadFailed, W},
        {A::AppOpen, E::AdShown, H::OnAppOpenShown, I},
        {A::AppOpen, E::AdFailedToShow, H::OnAppOpenShowFailed, W},
        {A::AppOpen, E::AdClosed, H::OnAppOpenClosed, I},
        {A::MediumRectangle, E::AdLoaded, H::OnMrecAdLoadSuccess, I},
        {A::MediumRectangle, E::AdFailedToLoad, H::OnMrecAdLoadFailed, W},
        {A::MediumRectangle, E::AdShown, H::OnMrecAdShownEvent, I},
        {A::MediumRectangle, E::AdFailedToShow, H::OnMrecAdDestroyedEvent, W},
        {A::MediumRectangle, E::AdClosed, H::OnMrecAdHiddenEvent, I},
        {A::MediumRectangle, E::AdHidden, H::OnMrecAdHiddenEvent, I},
        {A::MediumRectangle, E::AdDestroyed, H::OnMrecAdDestroyedEvent, W},
        {A::NativeOverlay, E::AdLoaded, H::OnNativeOverlayAdLoadSuccess, I},
        {A::NativeOverlay, E::AdFailedToLoad, H::OnNativeOverlayAdLoadFailed, W},
        {A::NativeOverlay, E::AdShown, H::OnNativeOverlayAdShown, I},
        {A::NativeOverlay, E::AdFailedToShow, H::OnNativeOverlayAdDestroyed, W},
        {A::NativeOverlay, E::AdClosed, H::OnNativeOverlayAdHidden, I},
        {A::RewardedInterstitial, E::AdLoaded, H::OnRewardedInterstitialAdLoadSuccess, I},
        {A::RewardedInterstitial, E::AdFailedToLoad, H::OnRewardedInterstitialAdLoadFailed, W},
        {A::RewardedInterstitial, E::AdShown, H::OnRewardedInterstitialAdShownEvent, I},
        {A::RewardedInterstitial, E::AdRewarded, H::OnRewardedInterstitialAdCompleted, I},
        {A::Spotlight, E::AdLoaded, H::OnSpotlightLoadSuccess, I},
        {A::Spotlight, E::AdFailedToLoad, H::OnSpotlightLoadFailed, W},
        {A::Spotlight, E::AdShown, H::OnSpotlightShown, I},
        {A::Spotlight, E::AdClicked, H::OnSpotlightClicked, I},
        {A::Spotlight, E::AdClosed, H::OnSpotlightClosed, I},
        {A::Spotlight, E::AdHidden, H::OnSpotlightHidden, I},
    };
    ListenToEveryFormatEvent();
    std::vector<std::tuple<AdType, AdEventType, AdMessage>> general;
    // The result must be kept in a variable so that the connection lasts through the loops. It is
    // declared after the vector it fills, and is therefore destroyed before it.
    auto all = AdWeaveEvents::OnAdEvent().Connect(
        [&](AdType a, AdEventType e, const AdMessage& m) { general.emplace_back(a, e, m); });

    // The names come from the enums' own tables, so a new format or event type is tried
    // automatically and counts as unlisted until a row is added.
    for (const auto& [adType, adName] : engine::EnumNames<AdType>::names) {
        for (const auto& [eventType, eventName] : engine::EnumNames<AdEventType>::names) {
            const auto row = std::ranges::find_if(listed, [&](const Row& r) {
                return r.adType == adType && r.eventType == eventType;
            });
            const bool isListed = row != listed.end();
            // All three records are emptied for each pair; otherwise the counts of one below would
            // include earlier raises, and an old log line could satisfy the check.
            fired_.clear();
            general.clear();
            Captured().Clear();
            AdWeaveEvents::RaiseAdEvent(adType, eventType, "msg");

            const std::string context = std::string(adName) + " " + std::string(eventName);
            if (isListed) {
                // An assertion that stops the test, because the next lines read element 0. Exactly
                // one also rules out a pair that fires two format events.
                ASSERT_EQ(fired_.size(), 1u) << context;
                EXPECT_EQ(fired_[0].first, *row->event) << context;
                // Spotlight closing drops the text on its format event, though the log line and
                // OnAdEvent still carry it.
                const AdMessage expected =
                    *row->event == HubEvent::OnSpotlightClosed ? AdMessage{} : AdMessage("msg");
                EXPECT_EQ(fired_[0].second, expected) << context;
            } else {
                EXPECT_THAT(fired_, IsEmpty()) << context;
            }
            // For Banner and AdLoaded this gives "[ADWEAVE] [AdLoaded] : [Banner] : msg", with the
            // event type ahead of the format.
            const std::string line =
                "[ADWEAVE] [" + std::string(eventName) + "] : [" + std::string(adName) + "] : msg";
            EXPECT_TRUE(Captured().Contains(isListed ? row->level : LogLevel::Info, line))
                << context;
            // The general event fires exactly once whether or not the pair has a format event.
            ASSERT_EQ(general.size(), 1u) << context;
            EXPECT_EQ(general[0], std::make_tuple(adType, eventType, AdMessage("msg")));
        }
    }
}

TEST_F(AdWeaveEventsTest, AnAbsentMessageEndsTheLineAndReachesOnAdEventAbsent) {
    std::vector<AdMessage> received;
    auto all = AdWeaveEvents::OnAdEvent().Connect(
        [&](AdType, AdEventType, const AdMessage& m) { received.push_back(m); });
    AdWeaveEvents::RaiseAdEvent(AdType::AppOpen, AdEventType::AdPaid, std::nullopt);
    // The separator and its trailing space stay when there is no text to follow them.
    EXPECT_TRUE(Captured().Contains(LogLevel::Info, "[ADWEAVE] [AdPaid] : [AppOpen] : "));
    // The listener gets an absent message rather than an empty string, so it can tell the two
    // apart.
    EXPECT_THAT(received, ElementsAre(AdMessage{}));
}

TEST_F(AdWeaveEventsTest, StartUpEventsLogAndReachTheirListeners) {
    std::vector<std::string> seen;
    // The handlers read the message without checking it, so the raises below must both supply one.
    auto plugin = AdWeaveEvents::OnPluginInitializeEvent().Connect(
        [&](bool ok, const AdMessage& m) { seen.push_back((ok ? "ok " : "no ") + *m); });
    auto network = AdWeaveEvents::OnNetworkInitializeEvent().Connect(
        [&](bool ok, quillon::shared::Networks n, const AdMessage& m) {
            seen.push_back((ok ? "ok " : "no ") + std::string(engine::ToString(n)) + " " + *m);
        });
    AdWeaveEvents::RaisePluginInitializeEvent(false, "Privacy flow failed.");
    AdWeaveEvents::RaiseNetworkInitializeEvent(false, quillon::shared::Networks::ADMOB, "down");
    // The plugin event puts its own failure wording before the message, while the network event
    // logs just the message, without the network's name or the outcome.
    EXPECT_TRUE(Captured().Contains(
        LogLevel::Info, "[ADWEAVE] Plugin Initialization failed: Privacy flow failed."));
    EXPECT_TRUE(Captured().Contains(LogLevel::Info, "[ADWEAVE] down"));
    EXPECT_THAT(seen, ElementsAre("no Privacy flow failed.", "no ADMOB down"));
}

// A scene listener of the closing app-open ad.
class Listener : public engine::Component {
public:
    void OnClosed(const AdMessage& message) {
        // The call is recorded before the listener unsubscribes or throws, so the counts below
        // include calls that ended in an exception.
        calls.push_back(*message);
        if (unsubscribeItself) {
            // Removes the listener while the hub is still delivering to it, so delivery has to
            // cope with its list changing midway.
            AdWeaveEvents::OnAppOpenClosed().Unsubscribe(this, &Listener::OnClosed);
        }
        if (fail) {
            throw std::runtime_error("listener broke");
        }
    }
    std::vector<std::string> calls;
    bool unsubscribeItself = false;
    bool fail = false;
};

TEST_F(AdWeaveEventsTest, ListenersAreSkippedOnceDestroyedAndAFailingOneDoesNotStopTheOthers) {
    auto& gone = engine::GameObject::Create("Gone").AddComponent<Listener>();
    auto& failing = engine::GameObject::Create("Failing").AddComponent<Listener>();
    auto& once = engine::GameObject::Create("Once").AddComponent<Listener>();
    failing.fail = true;
    once.unsubscribeItself = true;
    // Order matters: the failing listener comes before the one that unsubscribes, so an exception
    // that ended delivery would leave the last one without a call.
    for (Listener* listener : {&gone, &failing, &once}) {
        AdWeaveEvents::OnAppOpenClosed().Subscribe(listener, &Listener::OnClosed);
    }
    engine::Destroy(gone.GetGameObject());
    // The frame lets the destruction take effect before anything is raised. This listener never
    // unsubscribes itself, so the hub has to skip it.
    RunFrames(1);

    AdWeaveEvents::RaiseAdEvent(AdType::AppOpen, AdEventType::AdClosed, "first");
    AdWeaveEvents::RaiseAdEvent(AdType::AppOpen, AdEventType::AdClosed, "second");
    // Throwing does not cost a listener its subscription: it is called again for the second event.
    EXPECT_THAT(failing.calls, ElementsAre("first", "second"));
    EXPECT_THAT(once.calls, ElementsAre("first"));
    // One failing listener and two raises make two error lines.
    EXPECT_EQ(Captured().Count("Event handler failed: listener broke"), 2u);
    EXPECT_TRUE(Captured().Contains("[ADWEAVE] [AdClosed] : [AppOpen] : second"));
}

}  // namespace
