#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "framework/level/LevelTypes.h"

namespace quillon::lumen {

// The animal kinds a catch is counted as, in the order their name rules are tested.
enum class AnimalKind { bull, horse, deer, goat, cow, sheep, zebra, pig, stag };

struct CatchRule {
    AnimalKind kind;
    std::string_view kindName;   // the counter's name
    std::string_view nameMatch;  // what the caught object's name must contain, case-sensitive
    int32_t CatchTargets::*target;
};

inline constexpr std::array<CatchRule, 9> kCatchRules{{
    {AnimalKind::bull, "bull", "bull", &CatchTargets::bull},
    {AnimalKind::horse, "horse", "horse", &CatchTargets::horse},
    {AnimalKind::deer, "deer", "deer", &CatchTargets::deer},
    {AnimalKind::goat, "goat", "GOAT", &CatchTargets::goat},
    {AnimalKind::cow, "cow", "COW", &CatchTargets::cow},
    {AnimalKind::sheep, "sheep", "SHEEP", &CatchTargets::sheep},
    {AnimalKind::zebra, "zebra", "ZEBRA", &CatchTargets::zebra},
    {AnimalKind::pig, "pig", "PIG", &CatchTargets::pig},
    {AnimalKind::stag, "stag", "STAG", &CatchTargets::stag},
}};

// The first rule whose text the name contains; none when no rule matches.
std::optional<CatchRule> MatchCatch(std::string_view animalName);
// Every target is down to 0.
bool AllTargetsMet(const CatchTargets& targets);

}  // namespace quillon::lumen
