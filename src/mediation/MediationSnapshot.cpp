/*
 * Formats a mediation snapshot as report lines, using only the values stored in it, so the same
 * snapshot gives the same text each time.
 */
#include "mediation/MediationSnapshot.h"

#include <fmt/format.h>

#include "mediation/AWLog.h"

namespace quillon::adweave {

namespace {

// Two networks A and B give "[A, B]", and an empty list gives "[]". The comma goes in front of a
// name once the text is no longer empty.
std::string NetworkNames(const std::vector<shared::Networks>& networks) {
    std::string names;
    for (const shared::Networks network : networks) {
        names += (names.empty() ? "" : ", ") + std::string(engine::ToString(network));
    }
    return "[" + names + "]";
}

}  // namespace

// The headings and counts are written even when their lists are empty, so an empty snapshot still
// gives seven lines. Each network, format, pending request and event adds one indented line.
std::vector<std::string> MediationSnapshot::Lines() const {
    std::vector<std::string> lines{fmt::format("Initialized: {0}", awlog::TrueFalse(initialized)),
                                   "Networks:"};
    for (const NetworkSnapshot& n : networks) {
        lines.push_back(fmt::format("  {0}: {1}, {2} attempt(s)", engine::ToString(n.network),
                                    engine::ToString(n.state), n.attempts));
    }
    lines.emplace_back("Formats:");
    for (const FormatSnapshot& f : formats) {
        lines.push_back(fmt::format("  {0}: priority {1}, loaded {2}", engine::ToString(f.adType),
                                    NetworkNames(f.priority), NetworkNames(f.loaded)));
    }
    lines.push_back(fmt::format("Pending requests: {0}", pendingRequests.size()));
    for (const std::string& request : pendingRequests) {
        lines.push_back("  " + request);
    }
    lines.push_back(fmt::format("Network retry pending: {0}", awlog::TrueFalse(retryPending)));
    lines.push_back(fmt::format("LevelPlay impression records: {0}", levelPlayImpressions));
    lines.push_back(fmt::format("Last hub events: {0}", recentEvents.size()));
    for (const std::string& event : recentEvents) {
        lines.push_back("  " + event);
    }
    return lines;
}

}  // namespace quillon::adweave
