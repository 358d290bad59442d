/*
 * Starts the AdMob-like SDK, loads its ads and forwards application pauses as state changes. Load
 * wraps an AdObject's two outcome events into a single completion call, and Initialize answers
 * through the timer. The setters only record their value in the per-process call record.
 */
#include "platform/sdk/MobileAds.h"

#include <utility>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Process.h"
#include "platform/sdk/SandboxAds.h"
#include "platform/sdk/SdkTimer.h"

namespace engine::sdk {

namespace {

MobileAdsCalls& CallsSlot() {
    return Process::Current().State<MobileAdsCalls>();
}

// The pause handler captures this, so the slot must stay where it was built. Members are destroyed
// in reverse order, so the subscription ends before the event it raises.
struct AppStateSlot {
    Event<AppState> changed;
    Subscription pause = Application::PauseChanged().Connect([this](bool paused) {
        changed.Raise(paused ? AppState::Background : AppState::Foreground);
    });
};

}  // namespace

Event<AppState>& AppStateEventNotifier::AppStateChanged() {
    return Process::Current().State<AppStateSlot>().changed;
}

void MobileAds::Initialize(InitDone done) {
    ++CallsSlot().initializeCalls;
    const AdMobSandbox& config = AdsConfig().admob;
    if (config.init == SandboxAnswer::Silent || !done) {
        return;
    }
    // Reduced to a bool here so that the delayed callback does not hold the configuration
    // reference.
    const bool succeeds = config.init == SandboxAnswer::Succeed;
    After(config.initLatency, [done, succeeds] {
        done(succeeds ? std::optional<std::string>("Ready") : std::nullopt);
    });
}

void MobileAds::SetPauseOnFullScreenAd(bool pause) {
    CallsSlot().pauseOnFullScreenAd = pause;
}

void MobileAds::SetMainThreadEvents(bool mainThread) {
    CallsSlot().mainThreadEvents = mainThread;
}

void MobileAds::SetChildDirected(bool childDirected) {
    CallsSlot().childDirected = childDirected;
}

const MobileAdsCalls& MobileAds::Calls() {
    return CallsSlot();
}

void MobileAds::Load(const std::string& unit, const std::string& label, bool rewarded,
                     LoadDone done) {
    auto ad = std::make_shared<AdObject>(SdkNetwork::AdMob, unit, label, rewarded);
    // The completion owns the ad until it answers; the two subscriptions end with it.
    auto pending = std::make_shared<std::vector<Subscription>>();
    auto finish = [pending, done](std::shared_ptr<AdObject> loaded,
                                  const std::optional<std::string>& error) {
        // Emptying the shared list also breaks a cycle: the subscriptions hold finish, and finish
        // holds the list.
        auto keep = std::move(*pending);  // unsubscribes once this handler returns
        if (done) {
            done(std::move(loaded), error);
        }
    };
    // The ad's own event stores this handler, so a strong pointer in it would keep the ad alive
    // through itself.
    const std::weak_ptr<AdObject> weak = ad;
    pending->push_back(ad->OnLoaded.Connect([weak, finish] { finish(weak.lock(), std::nullopt); }));
    pending->push_back(ad->OnLoadFailed.Connect([finish](const std::string& error, int32_t code) {
        // An empty text with code 0 means no ad and no error. An empty text with code 3 still
        // passes an error, though an empty one.
        finish(nullptr, error.empty() && code == 0 ? std::nullopt : std::optional(error));
    }));
    // Load comes after both subscriptions so that no answer can be missed.
    ad->Load();
}

}  // namespace engine::sdk
