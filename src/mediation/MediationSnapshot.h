#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mediation/AdType.h"
#include "shared/ProjectEnums.h"

namespace quillon::adweave {

enum class NetworkState { Waiting, Started, Failed };

struct NetworkSnapshot {
    shared::Networks network = shared::Networks::AUTO;
    NetworkState state = NetworkState::Waiting;
    int32_t attempts = 0;  // starts made in this run
};

struct FormatSnapshot {
    AdType adType = AdType::Banner;
    std::vector<shared::Networks> priority;  // started networks that serve it, in order
    std::vector<shared::Networks> loaded;    // networks holding a loaded ad
};

// What the mediation object holds at one moment, as the mediation debugger shows it.
struct MediationSnapshot {
    bool initialized = false;
    std::vector<NetworkSnapshot> networks;
    std::vector<FormatSnapshot> formats;
    std::vector<std::string> pendingRequests;  // "FORMAT from NETWORK"
    bool retryPending = false;                 // a failed network's next start is scheduled
    int32_t levelPlayImpressions = 0;          // impression records the analytics hook took
    std::vector<std::string> recentEvents;     // oldest first

    // One line each: networks, formats, requests, then the recent hub events.
    std::vector<std::string> Lines() const;
};

}  // namespace quillon::adweave

namespace engine {

template <>
struct EnumNames<quillon::adweave::NetworkState> {
    using E = quillon::adweave::NetworkState;
    static constexpr std::array<std::pair<E, std::string_view>, 3> names{
        {{E::Waiting, "waiting"}, {E::Started, "started"}, {E::Failed, "failed"}}};
};

}  // namespace engine
