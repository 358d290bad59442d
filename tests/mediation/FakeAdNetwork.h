/*
 * Stands in for an ad network and lets a test decide how starts, loads and shows end. Script
 * fields are read at the moment of each call, so changing one between two attempts changes the
 * next answer. Calls are counted first and answered afterwards, inside the call or later through
 * CompleteStart, CompleteLoad and Close. Each ad type moves through its own state, and callbacks
 * are taken out of the fake before they run, so a callback may start the next request.
 */
#pragma once

#include <fmt/format.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "mediation/IAdNetwork.h"

namespace mediation_test {

using quillon::adweave::AdEventType;
using quillon::adweave::AdInteractionCallback;
using quillon::adweave::AdLoadCallback;
using quillon::adweave::AdMessage;
using quillon::adweave::AdState;
using quillon::adweave::AdType;
using quillon::adweave::InitializeCallback;
using quillon::shared::Networks;

// A scriptable network behind the contract. Starts and loads answer inside the call unless held;
// a show reports AdShown at once and waits for Close.
class FakeAdNetwork : public quillon::adweave::IAdNetwork {
public:
    explicit FakeAdNetwork(std::vector<AdType> supported = {AdType::Banner, AdType::Interstitial,
                                                            AdType::RewardedVideo, AdType::AppOpen,
                                                            AdType::MediumRectangle})
        : supported_(std::move(supported)) {}

    // Script.
    std::optional<std::string> startFailure;    // Initialize fails with it
    bool holdStarts = false;                    // Initialize answers on CompleteStart
    std::map<AdType, std::string> loadFailure;  // RequestAd fails with it
    bool holdLoads = false;                     // RequestAd answers on CompleteLoad
    // Types for which HasAdUnit answers false; requests and shows do not look at it.
    std::set<AdType> withoutAdUnit;
    std::set<AdType> expired;   // loaded, but IsAdAvailable is false
    std::set<AdType> failShow;  // ShowAd reports AdFailedToShow

    // What the core did.
    std::vector<int32_t> startPriorities;
    std::map<AdType, int> requests;
    std::map<AdType, int> shows;
    std::map<AdType, int> hides;
    std::map<AdType, int> destroys;

    Networks Network() const override { return network_; }
    // Until this is called the network is AUTO, and the messages built from Name() say so too.
    void SetNetwork(Networks network) override { network_ = network; }
    const std::vector<AdType>& SupportedAdTypes() const override { return supported_; }
    bool IsInitialized() const override { return initialized_; }

    // Records every attempt, including one on a network that is already up. startFailure is read
    // here, so resetting it after a failure lets the next attempt succeed.
    void Initialize(int32_t priority, InitializeCallback onComplete) override {
        startPriorities.push_back(priority);
        // Answers at once with success and leaves pendingStart_ alone, so a repeated start is
        // visible only in startPriorities.
        if (initialized_) {
            onComplete(true, fmt::format("{0} is already initialized.", Name()));
            return;
        }
        pendingStart_ = std::move(onComplete);
        if (!holdStarts) {
            CompleteStart(!startFailure);
        }
    }
    // Needs a pending start. A test that passes false must have set startFailure, because its text
    // is dereferenced for the message.
    void CompleteStart(bool success) {
        initialized_ = success;
        // Moved to a local first: a callback that calls Initialize again may store a new pending
        // start without touching the one that is running.
        auto answer = std::move(pendingStart_);
        answer(success, success ? fmt::format("{0} initialized.", Name()) : *startFailure);
    }

    void RequestAd(AdType adType, AdLoadCallback callbacks) override {
        ++requests[adType];
        // One pending load per type: a second request while the first is held replaces its
        // callback, and the first is then never answered.
        pendingLoads_[adType] = std::move(callbacks);
        if (!holdLoads) {
            CompleteLoad(adType);
        }
    }
    // Throws when the type has no pending load, so HasPendingLoad is the check to make first.
    void CompleteLoad(AdType adType) {
        auto answer = std::move(pendingLoads_.at(adType));
        // Removed before answering, so a callback that requests the same type again is not erased
        // afterwards.
        pendingLoads_.erase(adType);
        const auto failure = loadFailure.find(adType);
        const bool success = failure == loadFailure.end();
        // A failed load leaves the state as it was; a type that was Loaded before stays Loaded.
        if (success) {
            states_[adType] = AdState::Loaded;
        }
        answer(success, success ? AdMessage(fmt::format("{0} {1} loaded", Name(), TypeName(adType)))
                                : AdMessage(failure->second));
    }
    bool HasPendingLoad(AdType adType) const { return pendingLoads_.contains(adType); }

    bool IsAdAvailable(AdType adType) const override {
        // An expired ad still reports Loaded through GetAdState, which lets a test separate the
        // state from real availability.
        return GetAdState(adType) == AdState::Loaded && !expired.contains(adType);
    }

    void ShowAd(AdType adType, AdInteractionCallback callbacks) override {
        ++shows[adType];
        // The attempt is already counted, but state and showing_ stay unchanged, so Close must not
        // follow a failed show.
        if (failShow.contains(adType)) {
            callbacks(AdEventType::AdFailedToShow, "show failed");
            return;
        }
        states_[adType] = AdState::Showing;
        // Stored before AdShown is reported, so the handler may call Close or Report from inside
        // the callback.
        showing_[adType] = callbacks;
        callbacks(AdEventType::AdShown, "shown");
    }
    // Valid only while an ad of this type is showing; a second Close throws because the entry is
    // gone.
    void Close(AdType adType) {
        auto callbacks = showing_.at(adType);
        showing_.erase(adType);
        states_[adType] = AdState::Shown;
        callbacks(AdEventType::AdClosed, "closed");
    }
    // Sends an event in the middle of a show, without ending it or changing the state.
    void Report(AdType adType, AdEventType eventType) { showing_.at(adType)(eventType, "event"); }

    AdState GetAdState(AdType adType) const override {
        // Support is checked before the stored states, so even a state set through SetAdState
        // cannot make an unsupported type look usable.
        if (std::ranges::find(supported_, adType) == supported_.end()) {
            return AdState::Unsupported;
        }
        const auto found = states_.find(adType);
        return found != states_.end() ? found->second : AdState::NotLoaded;
    }
    void SetAdState(AdType adType, AdState state) override { states_[adType] = state; }
    void HideAd(AdType adType, AdInteractionCallback callbacks) override {
        ++hides[adType];
        // The callback in showing_ is kept, so a hidden ad can still be closed afterwards.
        // DestroyAd keeps it too.
        states_[adType] = AdState::Hidden;
        callbacks(AdEventType::AdHidden, AdMessage{});
    }
    void DestroyAd(AdType adType, AdInteractionCallback callbacks) override {
        ++destroys[adType];
        states_[adType] = AdState::Destroyed;
        callbacks(AdEventType::AdDestroyed, "destroyed");
    }
    bool HasAdUnit(AdType adType) const override { return !withoutAdUnit.contains(adType); }

private:
    std::string Name() const { return std::string(engine::ToString(network_)); }
    static std::string TypeName(AdType adType) { return std::string(engine::ToString(adType)); }

    Networks network_ = Networks::AUTO;
    std::vector<AdType> supported_;
    bool initialized_ = false;
    InitializeCallback pendingStart_;
    std::map<AdType, AdLoadCallback> pendingLoads_;
    std::map<AdType, AdState> states_;
    std::map<AdType, AdInteractionCallback> showing_;
};

}  // namespace mediation_test
