/*
 * Searches and edits lists of adapter pointers by Network value; the lists do not own the
 * adapters, and their entries must not be null because each comparison calls Network() on them.
 */
#pragma once

#include <algorithm>
#include <vector>

#include "mediation/IAdNetwork.h"

// Lists of adapters, where two adapters with the same Network value are the same network.
namespace quillon::adweave::network_lists {

using List = std::vector<IAdNetwork*>;

inline bool SameNetwork(const IAdNetwork* a, const IAdNetwork* b) {
    return a->Network() == b->Network();
}

inline bool Contains(const List& list, const IAdNetwork* network) {
    return std::ranges::any_of(list, [&](const IAdNetwork* n) { return SameNetwork(n, network); });
}

// An entry of the same network keeps its place and its pointer.
inline void AppendUnique(List& list, IAdNetwork* network) {
    if (!Contains(list, network)) {
        list.push_back(network);
    }
}

// Takes out one entry at most and keeps the order of the rest: [A, B, A] without A becomes [B, A],
// where RemoveAll leaves [B].
inline void RemoveFirst(List& list, const IAdNetwork* network) {
    const auto found =
        std::ranges::find_if(list, [&](const IAdNetwork* n) { return SameNetwork(n, network); });
    if (found != list.end()) {
        list.erase(found);
    }
}

inline void RemoveAll(List& list, const IAdNetwork* network) {
    std::erase_if(list, [&](const IAdNetwork* n) { return SameNetwork(n, network); });
}

inline IAdNetwork* Find(const List& list, shared::Networks network) {
    const auto found =
        std::ranges::find_if(list, [&](const IAdNetwork* n) { return n->Network() == network; });
    return found != list.end() ? *found : nullptr;
}

}  // namespace quillon::adweave::network_lists
