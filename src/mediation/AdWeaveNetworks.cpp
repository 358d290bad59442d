/*
 * Creates the network adapters, starts them and asks for their first ads. AdMob starts alone so
 * that one app-open ad can be tried at launch; however that attempt ends, FinishStartupAppOpen
 * lets the other networks start. Each start answers through a callback that moves the adapter
 * between the lists of waiting, started and failed networks. Failed ones are tried again after a
 * delay until they start. adapters_ owns the adapters, while the lists hold plain pointers to
 * them. RegisterAdNetworks has to run before InitializeAdMob, which looks for AdMob in the list it
 * fills.
 */
#include <algorithm>

#include <fmt/format.h>

#include "mediation/AWLog.h"
#include "mediation/AWSettings.h"
#include "mediation/AdWeave.h"
#include "mediation/AdWeaveEvents.h"
#include "mediation/AdWeaveFactories.h"
#include "mediation/MediationTimings.h"
#include "mediation/NetworkLists.h"
#include "platform/engine/Application.h"

// The network registry: adapters in start-up order, AdMob alone with the start-up app-open ad,
// the remaining networks one per frame, and retries of failed starts.
namespace quillon::adweave {

namespace {

using shared::Networks;
namespace lists = network_lists;

// Position in the settings' priority list; -1 for a network missing from it.
std::ptrdiff_t PriorityOf(Networks network) {
    const auto& priority = AWSettings::GetNetworkPriority();
    const auto found = std::ranges::find(priority, network);
    // With the list {LEVELPLAY_PRIMARY, ADMOB}, ADMOB gives 1. If a network is listed twice, its
    // first position counts.
    return found != priority.end() ? found - priority.begin() : -1;
}

// The start-up requests of a started network, in this order.
struct StartupRequest {
    AdType adType;
    // A function, not a stored value, so the setting is read when the network makes its requests.
    bool (*enabled)();
    double delay;
    // Whether LEVELPLAY_SECONDARY makes this request too; false for the two formats that are left
    // to the other networks.
    bool onSecondary;
};

using timings::kRequestDelay;
using timings::kStartupFullScreenRequestDelay;

constexpr StartupRequest kStartupRequests[] = {
    {AdType::Banner, &AWSettings::GetBanner, kRequestDelay, false},
    {AdType::MediumRectangle, &AWSettings::GetMediumRectangle, kRequestDelay, false},
    {AdType::Interstitial, &AWSettings::GetInterstitial, kStartupFullScreenRequestDelay, true},
    {AdType::RewardedVideo, &AWSettings::GetRewardedVideo, kStartupFullScreenRequestDelay, true},
    {AdType::RewardedInterstitial, &AWSettings::GetRewardedInterstitial,
     kStartupFullScreenRequestDelay, true},
    {AdType::NativeOverlay, &AWSettings::GetNativeOverlay, kStartupFullScreenRequestDelay, true},
};

}  // namespace

void AdWeave::RegisterAdNetworks() {
    networksRegistered_ = true;
    // A copy, so moving AdMob below changes the start-up order but not the priority that
    // BuildPriorityList reads from the settings.
    std::vector<Networks> order = AWSettings::GetNetworkPriority();
    awlog::Info(fmt::format("System Memory: {0} MB", engine::Application::systemMemorySize()));
    // The other networks keep their order: {LEVELPLAY_PRIMARY, ADMOB, LEVELPLAY_SECONDARY} becomes
    // {ADMOB, LEVELPLAY_PRIMARY, LEVELPLAY_SECONDARY}.
    if (const auto adMob = std::ranges::find(order, Networks::ADMOB); adMob != order.end()) {
        order.erase(adMob);
        order.insert(order.begin(), Networks::ADMOB);
    }
    for (const Networks value : order) {
        if (FindAdapter(value) != nullptr) {
            continue;  // one adapter per network
        }
        std::unique_ptr<IAdNetwork> adapter = AdWeaveFactories::CreateNetwork(value);
        if (!adapter) {
            awlog::Info(fmt::format("No factory defined for network {0}", engine::ToString(value)));
            continue;
        }
        // Set before the adapter is stored, because FindAdapter and the list searches recognise an
        // adapter by this value.
        adapter->SetNetwork(value);
        // The plain pointer stays valid after the move below, since moving a unique_ptr does not
        // move the adapter itself.
        RegisterNetwork(adapter.get());
        adapters_.push_back(std::move(adapter));
    }
}

// Finds any adapter that was created, started or not; StartedNetwork looks just among the started
// ones.
IAdNetwork* AdWeave::FindAdapter(Networks network) const {
    const auto found = std::ranges::find_if(
        adapters_, [&](const auto& adapter) { return adapter->Network() == network; });
    return found != adapters_.end() ? found->get() : nullptr;
}

void AdWeave::RegisterNetwork(IAdNetwork* network) {
    lists::AppendUnique(adNetworks_, network);
}

// Takes the adapter off the waiting list and out of every format's list of networks holding a
// loaded ad. The adapter itself lives on in adapters_.
void AdWeave::DeregisterNetwork(IAdNetwork* network) {
    lists::RemoveFirst(adNetworks_, network);
    for (auto& [adType, holders] : loadedAds_) {
        lists::RemoveAll(*holders, network);
    }
}

// A network that succeeds on a retry leaves the failed list here, which is what ends its retries.
void AdWeave::RegisterInitializedNetwork(IAdNetwork* network) {
    lists::AppendUnique(initializedNetworks_, network);
    lists::RemoveAll(failedNetworks_, network);
}

void AdWeave::RegisterFailedNetwork(IAdNetwork* network) {
    lists::AppendUnique(failedNetworks_, network);
}

AdWeave::NetworkList AdWeave::BuildPriorityList(AdType adType) const {
    NetworkList started;
    std::ranges::copy_if(initializedNetworks_, std::back_inserter(started),
                         [&](const IAdNetwork* n) { return Supports(*n, adType); });
    // The stable sort keeps start order between networks of equal position, such as two that are
    // missing from the settings. These have -1 and so come before the listed ones.
    std::ranges::stable_sort(started, {},
                             [](const IAdNetwork* n) { return PriorityOf(n->Network()); });
    return started;
}

IAdNetwork* AdWeave::StartedNetwork(Networks network) const {
    return lists::Find(initializedNetworks_, network);
}

void AdWeave::StartNetwork(IAdNetwork* network, int32_t networkIndex, bool adMobAlone) {
    // The entry is made before Initialize is called, so an immediate answer finds it and can
    // remove it. It also keeps the retry pass and the normal pass from starting one network twice
    // at a time.
    if (!startsInFlight_.insert(network->Network()).second) {
        return;  // its earlier start has not answered yet
    }
    ++startAttempts_[network->Network()];
    engine::Ref<AdWeave> self(this);
    network->Initialize(networkIndex, [self, network, networkIndex, adMobAlone](
                                          bool success, const AdMessage& message) {
        // The answer may come after this object is gone. Testing self first also protects the
        // network pointer, because the adapter is owned by this object.
        if (!self) {
            return;
        }
        // Removed before the outcome is handled, so that a new start resulting from it is not
        // turned away as still running.
        self->startsInFlight_.erase(network->Network());
        if (success) {
            self->OnNetworkStarted(network, message, adMobAlone);
        } else {
            self->OnNetworkFailed(network, message, networkIndex, adMobAlone);
        }
    });
}

void AdWeave::OnNetworkStarted(IAdNetwork* network, const AdMessage& message, bool adMobAlone) {
    // An "already initialized" answer keeps the network's loaded ads and makes no new requests.
    const bool wasStarted = lists::Contains(initializedNetworks_, network);
    // Has to follow the reading of wasStarted, which would otherwise always be true.
    RegisterInitializedNetwork(network);
    if (!wasStarted) {
        DeregisterNetwork(network);
    }
    AdWeaveEvents::RaiseNetworkInitializeEvent(true, network->Network(), message);
    if (wasStarted) {
        return;
    }
    // The ordinary requests of AdMob wait in this case; FinishStartupAppOpen makes them once the
    // app-open attempt is over.
    if (adMobAlone && !startupAppOpenDone_ && !appOpenShownAtfirstStart_) {
        RequestStartupAppOpen(network);
        return;
    }
    MakeStartupRequests(network);
    if (adMobAlone) {
        // startupAppOpenNetwork_ was not set on this path, so this starts the remaining networks
        // without repeating the requests just made.
        FinishStartupAppOpen();
    }
}

void AdWeave::OnNetworkFailed(IAdNetwork* network, const AdMessage& message, int32_t networkIndex,
                              bool adMobAlone) {
    awlog::Error(message.value_or(""));
    RegisterFailedNetwork(network);
    ScheduleFailedNetworkRetry(networkIndex);
    // Without this the other networks would wait for an app-open ad that cannot come.
    if (adMobAlone) {
        FinishStartupAppOpen();
    }
    AdWeaveEvents::RaiseNetworkInitializeEvent(false, network->Network(), message);
}

engine::Routine AdWeave::InitializeAdMob() {
    co_await engine::EndOfFrame{};
    IAdNetwork* adMob = lists::Find(adNetworks_, Networks::ADMOB);
    if (adMob == nullptr) {
        awlog::Info("ADMOB is not configured. Proceeding with remaining network initialization");
        // The remaining networks are started from there, so leaving without this call would leave
        // them all unstarted.
        FinishStartupAppOpen();
        co_return;
    }
    awlog::Info(fmt::format("Initializing {0} Ad Network]", NameOf(adMob)));
    StartNetwork(adMob, 0, true);
}

void AdWeave::RequestStartupAppOpen(IAdNetwork* adMob) {
    // Remembered so that FinishStartupAppOpen knows whose ordinary requests are still to be made.
    startupAppOpenNetwork_ = adMob;
    awlog::Info("Requesting App Open ad for app startup");
    // Both handlers are in place before the request, so even an immediate answer reaches them.
    AdWeaveEvents::OnAppOpenLoadSuccess().Subscribe(this, &AdWeave::OnAppOpenLoadSuccess);
    AdWeaveEvents::OnAppOpenLoadFailed().Subscribe(this, &AdWeave::OnAppOpenLoadFailed);
    if (!CanServeAd(AdType::AppOpen)) {
        FinishStartupAppOpen();
        return;
    }
    engine::Ref<AdWeave> self(this);
    StartRequest(AdType::AppOpen, adMob, timings::kAppOpenRequestDelay, [self](bool success) {
        if (self && !success) {
            self->FinishStartupAppOpen();  // also a load answered with "already"
        }
    });
}

// Networks that start after the start-up app-open make their requests at once; AdMob also asks
// for the app-open ad shown on return to the foreground.
void AdWeave::MakeStartupRequests(IAdNetwork* network) {
    RequestAdsOnInitialize(network);
    // Depends on the app-open setting and not on automatic requests, so it is made even when
    // RequestAdsOnInitialize returned without asking for anything.
    if (network->Network() == Networks::ADMOB && AWSettings::GetAppOpen()) {
        StartRequest(AdType::AppOpen, network, timings::kAppOpenRequestDelay, {});
    }
}

void AdWeave::OnAppOpenLoadSuccess(const AdMessage&) {
    AdWeaveEvents::OnAppOpenLoadSuccess().Unsubscribe(this, &AdWeave::OnAppOpenLoadSuccess);
    // Sets the flag and returns its old value in one step. If it was already set, the moment for a
    // start-up ad has passed and the loaded ad is not shown here.
    const bool used = std::exchange(appOpenShownAtfirstStart_, true);
    if (used) {
        awlog::Info("Unable to show App Open ad because splash scene passed.");
        FinishStartupAppOpen();
        return;
    }
    awlog::Info("Showing App Open ad for app startup");
    // Subscribed before showing, so a quick close is not missed. The close event and the callback
    // given to ShowAd both end in FinishStartupAppOpen, where the second one has no effect.
    AdWeaveEvents::OnAppOpenClosed().Subscribe(this, &AdWeave::OnAppOpenClosedEvent);
    ShowAd(AdType::AppOpen, shared::PlacementNames::AppOpen, FinishStartupAppOpenLater());
}

void AdWeave::OnAppOpenClosedEvent(const AdMessage&) {
    AdWeaveEvents::OnAppOpenClosed().Unsubscribe(this, &AdWeave::OnAppOpenClosedEvent);
    FinishStartupAppOpen();
}

void AdWeave::OnAppOpenLoadFailed(const AdMessage&) {
    AdWeaveEvents::OnAppOpenLoadFailed().Unsubscribe(this, &AdWeave::OnAppOpenLoadFailed);
    FinishStartupAppOpen();
    awlog::Error(
        "ADMOB First App Open ad failed to load. Proceeding with remaining network "
        "initialization");
}

std::function<void()> AdWeave::FinishStartupAppOpenLater() {
    engine::Ref<AdWeave> self(this);
    return [self] {
        if (self) {
            self->FinishStartupAppOpen();
        }
    };
}

// The start-up app-open opportunity is over, whichever way: AdMob makes its requests and the
// remaining networks start, each once.
void AdWeave::FinishStartupAppOpen() {
    if (startupAppOpenDone_) {
        return;
    }
    // Set before anything else is called, so a nested call from the steps below returns at once.
    startupAppOpenDone_ = true;
    AdWeaveEvents::OnAppOpenLoadFailed().Unsubscribe(this, &AdWeave::OnAppOpenLoadFailed);
    AdWeaveEvents::OnAppOpenClosed().Unsubscribe(this, &AdWeave::OnAppOpenClosedEvent);
    // Null when no app-open ad was requested, for instance because AdMob is missing or failed to
    // start; then there are no held-back requests to make.
    if (IAdNetwork* adMob = std::exchange(startupAppOpenNetwork_, nullptr)) {
        RequestAdsOnInitialize(adMob);
    }
    StartRemainingNetworks();
}

void AdWeave::StartRemainingNetworks() {
    if (!std::exchange(remainingNetworksStarted_, true)) {
        StartRoutine(InitializeAdNetworks());
    }
}

engine::Routine AdWeave::InitializeAdNetworks() {
    co_await engine::EndOfFrame{};
    // A copy, because a network that starts removes itself from adNetworks_. Without it, the first
    // of three leaving would put the third at index 1, and the second would be skipped. AdMob is
    // in the pass again if its lone start failed, and absent if it succeeded.
    const NetworkList pass = adNetworks_;
    totalNetworks_ = static_cast<int32_t>(pass.size());
    awlog::Info(fmt::format("Initializing ({0}) Ad networks", totalNetworks_));
    for (int32_t i = 0; i < totalNetworks_; ++i) {
        awlog::Info(fmt::format("Initializing {0} [{1} out of {2} Ad Networks]", NameOf(pass[i]),
                                i + 1, totalNetworks_));
        StartNetwork(pass[i], i, false);
        co_await engine::EndOfFrame{};
        // Cross-promotion comes one frame after the first start and does not wait for the rest of
        // the pass.
        if (i == 0) {
            AttachCrossPromotion();
        }
    }
    AttachCrossPromotion();  // also when AdMob was the only network
}

void AdWeave::AttachCrossPromotion() {
    // Makes repeated calls harmless once a service exists; while there is none, each call looks
    // for it again.
    if (quillonAds_) {
        return;
    }
    quillonAds_ = AdWeaveFactories::Create<ICrossPromotion>();
    if (quillonAds_) {
        quillonAds_->Initialize();
    } else {
        awlog::Warning("No cross-promotion service is registered.");
    }
}

// At most one retry pass is pending; it goes through the failed networks and schedules the next.
void AdWeave::ScheduleFailedNetworkRetry(int32_t networkIndex) {
    // Failures that arrive during the wait join the pending pass: if two networks fail, one
    // routine retries both, because it reads the failed list after the delay.
    if (!std::exchange(retryPending_, true)) {
        StartRoutine(InitializeFailedAdNetworks(networkIndex, timings::kFailedNetworkRetrySeconds));
    }
}

engine::Routine AdWeave::InitializeFailedAdNetworks(int32_t networkIndex, double delay) {
    co_await engine::WaitForSecondsRealtime{delay};
    // A copy, since a start that succeeds at once removes its network from failedNetworks_ during
    // the loop.
    const NetworkList failed = failedNetworks_;
    for (IAdNetwork* network : failed) {
        StartNetwork(network, networkIndex, false);
    }
    // Still true during the loop, so starts that fail at once do not each schedule a pass; the
    // test below schedules one for all of them.
    retryPending_ = false;
    // A network stays on the list until it succeeds, so a pass is also scheduled while starts are
    // unanswered. If they have all succeeded by then, that pass finds nothing to do and the chain
    // ends.
    if (!failedNetworks_.empty()) {
        ScheduleFailedNetworkRetry(networkIndex);
    }
}

void AdWeave::RequestAdsOnInitialize(IAdNetwork* network) {
    if (network == nullptr) {
        awlog::Warning("Trying Requesting NULL network.");
        return;
    }
    if (!AWSettings::GetAutoRequestAds()) {
        return;
    }
    awlog::Info(fmt::format("Requesting ads of {0} upon initialization.", NameOf(network)));
    const bool secondary = network->Network() == Networks::LEVELPLAY_SECONDARY;
    for (const StartupRequest& request : kStartupRequests) {
        // For LEVELPLAY_SECONDARY an enabled banner gives (false || false) and is skipped, while
        // an enabled interstitial gives (true || false) and is requested. Other networks request
        // every enabled format in the table.
        if (request.enabled() && (request.onSecondary || !secondary)) {
            StartRequest(request.adType, network, request.delay, {});
        }
    }
}

}  // namespace quillon::adweave
