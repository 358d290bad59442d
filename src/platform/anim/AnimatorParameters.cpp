/*
 * Stores named values and pending triggers, and decides whether a transition's conditions are met.
 * Hold only tests and Consume clears triggers afterwards, so a trigger survives when another
 * condition of its transition fails. Value comparisons go through Number and are made in float.
 */
#include "platform/anim/AnimatorParameters.h"

#include <algorithm>

namespace engine {

// A later Set may change the stored type as well as the value. The key string is built only for a
// new name.
void AnimatorParameters::Set(std::string_view name, AnimatorValue value) {
    auto found = values_.find(name);
    if (found == values_.end()) {
        values_.emplace(std::string(name), value);
    } else {
        found->second = value;
    }
}

float AnimatorParameters::Number(std::string_view name) const {
    auto found = values_.find(name);
    if (found == values_.end()) {
        return 0.0f;
    }
    // True reads as 1 and false as 0. Large integers lose precision as floats: 16777217 reads as
    // 16777216.
    return std::visit([](auto value) { return static_cast<float>(value); }, found->second);
}

void AnimatorParameters::SetTrigger(std::string_view name) {
    // Stored once however often it is set, so a single use clears it.
    if (!IsTriggerSet(name)) {
        triggers_.emplace_back(name);
    }
}

void AnimatorParameters::ResetTrigger(std::string_view name) {
    std::erase(triggers_, name);
}

bool AnimatorParameters::IsTriggerSet(std::string_view name) const {
    return std::ranges::find(triggers_, name) != triggers_.end();
}

bool AnimatorParameters::Hold(const std::vector<AnimatorCondition>& conditions) const {
    // An empty list holds, so a transition without conditions needs only the right source state.
    return std::ranges::all_of(conditions, [this](const AnimatorCondition& c) { return Holds(c); });
}

void AnimatorParameters::Consume(const std::vector<AnimatorCondition>& conditions) {
    for (const AnimatorCondition& condition : conditions) {
        if (condition.mode == AnimatorCondition::Mode::Trigger) {
            ResetTrigger(condition.parameter);
        }
    }
}

bool AnimatorParameters::Holds(const AnimatorCondition& condition) const {
    using Mode = AnimatorCondition::Mode;
    const float value = Number(condition.parameter);
    switch (condition.mode) {
        case Mode::Trigger:
            return IsTriggerSet(condition.parameter);
        case Mode::If:
            return value != 0;
        case Mode::IfNot:
            return value == 0;
        case Mode::Greater:
            return value > condition.threshold;
        case Mode::Less:
            return value < condition.threshold;
        case Mode::Equals:
            return value == condition.threshold;
        case Mode::NotEqual:
            return value != condition.threshold;
    }
    return false;
}

}  // namespace engine
