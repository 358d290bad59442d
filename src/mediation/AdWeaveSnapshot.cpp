/*
 * Builds the value object behind the mediation debugger from the mediation object's live lists and
 * maps. The adapters are walked for their start state and attempt count, then the formats for
 * their priority and loaded lists, then the request chains. The result holds enum values, numbers
 * and text rather than adapter pointers, so it can be read after the live lists have changed.
 */
#include <algorithm>

#include "mediation/AdWeave.h"
#include "mediation/AdWeaveEvents.h"

namespace quillon::adweave {

namespace {

// Compares adapter pointers, unlike network_lists::Contains, which compares Network values.
bool Holds(const AdWeave::NetworkList& list, const IAdNetwork* network) {
    return std::ranges::find(list, network) != list.end();
}

std::vector<shared::Networks> NamesOf(const AdWeave::NetworkList& list) {
    std::vector<shared::Networks> names;
    for (const IAdNetwork* network : list) {
        names.push_back(network->Network());
    }
    return names;
}

}  // namespace

MediationSnapshot AdWeave::Snapshot() const {
    MediationSnapshot snapshot;
    snapshot.initialized = IsInitialized();
    for (const auto& adapter : adapters_) {
        const IAdNetwork* network = adapter.get();
        const auto attempts = startAttempts_.find(network->Network());
        // The started list is asked first, so it wins over the failed one; a network in neither
        // list is Waiting. One with no entry in startAttempts_ counts 0 attempts.
        snapshot.networks.push_back(
            NetworkSnapshot{network->Network(),
                            Holds(initializedNetworks_, network) ? NetworkState::Started
                            : Holds(failedNetworks_, network)    ? NetworkState::Failed
                                                                 : NetworkState::Waiting,
                            attempts == startAttempts_.end() ? 0 : attempts->second});
    }
    for (const auto& [adType, name] : engine::EnumNames<AdType>::names) {
        // LoadedAds may give nullptr, which becomes an empty list below.
        const NetworkList* loaded = LoadedAds(adType);
        snapshot.formats.push_back(
            FormatSnapshot{adType, NamesOf(BuildPriorityList(adType)),
                           loaded ? NamesOf(*loaded) : std::vector<shared::Networks>{}});
    }
    for (const auto& [adType, network] : requestChains_) {
        snapshot.pendingRequests.push_back(std::string(engine::ToString(adType)) + " from " +
                                           std::string(engine::ToString(network)));
    }
    snapshot.retryPending = retryPending_;
    snapshot.levelPlayImpressions = levelPlayImpressions_;
    snapshot.recentEvents = AdWeaveEvents::RecentEvents();
    return snapshot;
}

}  // namespace quillon::adweave
