/*
 * Searches the rule table in order, so a name holding both "bull" and "COW" counts as a bull, and
 * tests the targets through the same table.
 */
#include "framework/level/CatchRules.h"

#include <algorithm>

namespace quillon::lumen {

std::optional<CatchRule> MatchCatch(std::string_view animalName) {
    const auto* found = std::find_if(kCatchRules.begin(), kCatchRules.end(), [&](const auto& rule) {
        return animalName.find(rule.nameMatch) != std::string_view::npos;
    });
    return found == kCatchRules.end() ? std::nullopt : std::optional<CatchRule>(*found);
}

bool AllTargetsMet(const CatchTargets& targets) {
    // Only exactly 0 counts as met, so counting down must stop there.
    return std::all_of(kCatchRules.begin(), kCatchRules.end(),
                       [&](const CatchRule& rule) { return targets.*rule.target == 0; });
}

}  // namespace quillon::lumen
