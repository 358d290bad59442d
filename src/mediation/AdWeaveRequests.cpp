/*
 * Decides whether a format may be served, loads ads with retries, and chooses among the networks
 * that hold one. RequestAd picks a network, StartRequest claims the format and network pair in
 * requestChains_, and RequestAdFromNetwork waits and asks the network. The answer returns through
 * LoadCompletion, which records a load in loadedAds_, ends the chain or starts another attempt.
 * PickAvailable later reads those per-format lists, drops networks whose ad has gone and can send
 * them back through StartRequest.
 */
#include <algorithm>

#include <fmt/format.h>

#include "mediation/AWLog.h"
#include "mediation/AWSettings.h"
#include "mediation/AdWeave.h"
#include "mediation/AdWeaveEvents.h"
#include "mediation/MediationTimings.h"
#include "mediation/NetworkLists.h"

// Serving rules, requests with growing retry delays, and the choice of network by priority.
namespace quillon::adweave {

namespace {

using shared::Networks;
using shared::PlacementNames;
namespace lists = network_lists;

// The placements a format is served under only while they exist and are enabled.
struct ServingPlacement {
    AdType adType;
    PlacementNames placement;
    std::string_view disabledName;
};

// Interstitial has no row, so once ads are enabled ServingRefusal lets it through without looking
// at a placement.
constexpr ServingPlacement kServingPlacements[] = {
    {AdType::Banner, PlacementNames::Banner, "Banner"},
    {AdType::MediumRectangle, PlacementNames::MediumRectangle, "MediumRectangle"},
    {AdType::AppOpen, PlacementNames::AppOpen, "App Open"},
};

void Notify(const AdWeave::LoadDone& onComplete, bool success) {
    if (onComplete) {
        onComplete(success);
    }
}

}  // namespace

// Returns the reason the format may not be served, or nullopt when it may. It logs nothing, so
// ShowRefusal can reuse the text.
std::optional<std::string> AdWeave::ServingRefusal(AdType adType) const {
    if (adType == AdType::RewardedVideo) {
        return std::nullopt;  // served even with ads switched off
    }
    if (!AWSettings::IsAdvertisementsEnabled()) {
        return "Ads are not enabled for this project.";
    }
    const auto* rule = std::ranges::find(kServingPlacements, adType, &ServingPlacement::adType);
    if (rule == std::end(kServingPlacements)) {
        return std::nullopt;
    }
    const auto placement = AWSettings::GetPlacementDataByName(rule->placement);
    if (!placement) {
        return fmt::format("Placement [{0}] has not been added to the project.",
                           engine::ToString(rule->placement));
    }
    if (!placement->IsEnabled) {
        return fmt::format("Placement [{0}] is disabled.", rule->disabledName);
    }
    return std::nullopt;
}

bool AdWeave::CanServeAd(AdType adType) const {
    const auto refusal = ServingRefusal(adType);
    if (refusal) {
        awlog::Warning(*refusal);
    }
    return !refusal;
}

// The placement given here decides the network, while CanServeAd checks the format's own placement
// from the table; a Banner requested under another placement needs both to exist.
void AdWeave::RequestAd(AdType adType, PlacementNames placement) {
    if (!CanServeAd(adType)) {
        return;
    }
    const auto data = AWSettings::GetPlacementDataByName(placement);
    if (!data) {
        awlog::Warning(fmt::format("Placement [{0}] has not been added to the project.",
                                   engine::ToString(placement)));
        return;
    }
    IAdNetwork* network = nullptr;
    if (adType == AdType::Banner || adType == AdType::MediumRectangle) {
        awlog::Info(fmt::format("Overriding Network for {0}", NameOf(adType)));
        network = StartedNetwork(Networks::LEVELPLAY_PRIMARY);
    } else {
        awlog::Info(fmt::format("Choosing network by priority for {0}", NameOf(adType)));
        const auto wanted = static_cast<Networks>(data->PlacementNetwork);
        if (wanted == Networks::AUTO) {
            // The first network by priority that does not hold an ad of the format yet.
            const auto* holders = LoadedAds(adType);
            // With candidates A, B, C and A already holding an ad, B is taken. If each candidate
            // holds one, network stays null and the error below is logged.
            for (IAdNetwork* candidate : BuildPriorityList(adType)) {
                if (holders == nullptr || !lists::Contains(*holders, candidate)) {
                    network = candidate;
                    break;
                }
            }
        } else {
            network = StartedNetwork(wanted);
        }
    }
    if (network != nullptr) {
        StartRequest(adType, network, timings::kRequestDelay, {});
    } else {
        awlog::Error(
            fmt::format("No network available for placement {0}", engine::ToString(placement)));
    }
}

// One request chain per format and network: a chain runs from the first request to a load, a
// refusal or an "already" answer; its retries belong to it.
void AdWeave::StartRequest(AdType adType, IAdNetwork* network, double delay, LoadDone onComplete) {
    // The insert both tests and claims the pair, so a second request while a chain is open is
    // logged and dropped instead of loading twice.
    if (!requestChains_.emplace(adType, network->Network()).second) {
        awlog::Info(
            fmt::format("{0} of {1} is already being requested.", NameOf(adType), NameOf(network)));
        return;
    }
    StartRoutine(RequestAdFromNetwork(adType, network, delay, std::move(onComplete)));
}

// Each exit of a chain that does not retry has to call this; a pair left in requestChains_ would
// make StartRequest turn away later requests for it.
void AdWeave::EndRequestChain(AdType adType, const IAdNetwork* network) {
    requestChains_.erase({adType, network->Network()});
}

// One attempt of a chain. Serving rules are checked on each attempt, so switching ads off or
// disabling a placement also stops a chain that is retrying.
engine::Routine AdWeave::RequestAdFromNetwork(AdType adType, IAdNetwork* network, double delay,
                                              LoadDone onComplete) {
    co_await engine::EndOfFrame{};
    if (!CanServeAd(adType)) {
        EndRequestChain(adType, network);
        co_return;
    }
    if (!Supports(*network, adType)) {
        EndRequestChain(adType, network);
        Notify(onComplete, false);
        AdWeaveEvents::RaiseAdEvent(
            adType, AdEventType::AdFailedToLoad,
            fmt::format("AdType {0} is not supported by {1}.", NameOf(adType), NameOf(network)));
        co_return;
    }
    co_await engine::WaitForSecondsRealtime{delay};
    if (initializedNetworks_.empty()) {
        EndRequestChain(adType, network);
        Notify(onComplete, false);
        AdWeaveEvents::RaiseAdEvent(adType, AdEventType::AdFailedToLoad,
                                    "No ad networks are initialized or available.");
        co_return;
    }
    loadedAds_.try_emplace(adType, std::make_shared<NetworkList>());
    awlog::Info(fmt::format("Requesting ad from {0} for {1}", NameOf(network), NameOf(adType)));
    network->RequestAd(adType, LoadCompletion(adType, network, delay, std::move(onComplete)));
}

// Builds the handler for the network's answer. It does nothing once this object is gone; network
// is captured as a plain pointer and has to outlive the load. The delay just used is captured as
// the base for the next one.
AdLoadCallback AdWeave::LoadCompletion(AdType adType, IAdNetwork* network, double delay,
                                       LoadDone onComplete) {
    engine::Ref<AdWeave> self(this);
    return [self, adType, network, delay, onComplete](bool success, const AdMessage& message) {
        if (!self) {
            return;
        }
        const std::string text = message.value_or("");
        if (success) {
            self->EndRequestChain(adType, network);
            self->OnAdLoaded(adType, network, text);
        } else if (text.find("already") != std::string::npos) {
            // The match is a case-sensitive substring search: "ad already loaded" stops here with
            // a warning, no event and no retry, whereas "Already loaded" goes on to the checks
            // below.
            self->EndRequestChain(adType, network);
            awlog::Warning(text);
        } else if (!network->HasAdUnit(adType)) {
            self->EndRequestChain(adType, network);  // nothing to load from: not retried
            AdWeaveEvents::RaiseAdEvent(adType, AdEventType::AdFailedToLoad, text);
        } else {
            const double next = timings::NextRetryDelay(delay);
            // Calls the routine directly, because the pair is still in requestChains_ and
            // StartRequest would refuse it. onComplete is copied into the next attempt.
            self->StartRoutine(self->RequestAdFromNetwork(adType, network, next, onComplete));
            AdWeaveEvents::RaiseAdEvent(
                adType, AdEventType::AdFailedToLoad,
                fmt::format("{0}. It will be requested again after {1} seconds.", text, next));
        }
        // Reached after each answer, not once per chain: two failed attempts followed by a load
        // give false, false, true.
        Notify(onComplete, success);
    };
}

// Also after DestroyAd removed the format's entry: the load is recorded like any other.
void AdWeave::OnAdLoaded(AdType adType, IAdNetwork* network, const AdMessage& message) {
    auto& holders = loadedAds_[adType];
    // operator[] inserts a null pointer for a missing format. Other code dereferences the entries
    // without a check, so the list is created at once.
    if (!holders) {
        holders = std::make_shared<NetworkList>();
    }
    lists::AppendUnique(*holders, network);
    AdWeaveEvents::RaiseAdEvent(adType, AdEventType::AdLoaded, message);
}

// Null means no entry, and an entry may hold an empty list, so callers test for both. DestroyAd
// can invalidate the pointer.
const AdWeave::NetworkList* AdWeave::LoadedAds(AdType adType) const {
    const auto found = loadedAds_.find(adType);
    return found != loadedAds_.end() ? found->second.get() : nullptr;
}

IAdNetwork* AdWeave::PickNetworkByPriority(AdType adType) {
    const auto found = loadedAds_.find(adType);
    if (found == loadedAds_.end() || found->second->empty()) {
        return nullptr;
    }
    return PickAvailable(adType, found->second, Networks::AUTO);
}

// A listed network whose ad is gone leaves the list and is asked again. Then, for AUTO, the first
// network by priority, else the first listed (fail-over); otherwise the wanted network only.
IAdNetwork* AdWeave::PickAvailable(AdType adType, const std::shared_ptr<NetworkList>& candidates,
                                   Networks wanted) {
    // Iterates over a copy, since RemoveAll changes the shared list inside the loop.
    const NetworkList listed = *candidates;
    for (IAdNetwork* network : listed) {
        if (!network->IsAdAvailable(adType)) {
            lists::RemoveAll(*candidates, network);
            if (AWSettings::GetAutoRequestAds()) {
                StartRequest(adType, network, timings::kReRequestDelay, {});
            }
        }
    }
    if (wanted != Networks::AUTO) {
        // Null when the wanted network is not listed, even if others hold an ad; there is no
        // fail-over for an explicit choice.
        return lists::Find(*candidates, wanted);
    }
    // With priority A, B, C and candidates C, B the result is B: the order of the settings counts,
    // not the order of the list.
    for (const Networks value : AWSettings::GetNetworkPriority()) {
        if (IAdNetwork* network = lists::Find(*candidates, value)) {
            awlog::Info(fmt::format("Showing {0} on [{1}] based on priority", NameOf(adType),
                                    NameOf(network)));
            return network;
        }
    }
    if (candidates->empty()) {
        return nullptr;
    }
    IAdNetwork* first = candidates->front();
    awlog::Info(
        fmt::format("[Fail-over] Showing {0} on [{1}] because no network in the priority "
                    "list had a cached ad.",
                    NameOf(adType), NameOf(first)));
    return first;
}

bool AdWeave::AnyLoaded() const {
    return std::ranges::any_of(loadedAds_,
                               [](const auto& entry) { return !entry.second->empty(); });
}

// Tells nothing loaded for any format apart from nothing loaded for this one. It reads only the
// recorded lists; whether an ad is still usable is asked of the network later, in PickAvailable.
std::optional<std::string> AdWeave::AvailabilityRefusal(AdType adType) const {
    if (!AnyLoaded()) {
        return "No ad networks are initialized or available.";
    }
    const NetworkList* holders = LoadedAds(adType);
    if (holders != nullptr && !holders->empty()) {
        return std::nullopt;
    }
    return fmt::format("No {0} are loaded or available.", NameOf(adType));
}

bool AdWeave::IsAdAvailable(AdType adType) const {
    const auto refusal = AvailabilityRefusal(adType);
    if (refusal) {
        awlog::Warning(*refusal);
    }
    return !refusal;
}

}  // namespace quillon::adweave
