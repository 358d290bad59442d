#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {

// The least animation controller: named states and triggers that lead to them. A trigger stays
// set until the frame's animation step takes it through a transition, or ResetTrigger clears it.
class Animator : public Component {
public:
    // From any state, `trigger` leads to `state`.
    void AddTransition(std::string trigger, std::string state);
    // Enters the state at once.
    void Play(std::string state);

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    const std::string& CurrentState() const { return state_; }
    // The triggers set so far, oldest first (the most recent kFiredHistory of them).
    const std::vector<std::string>& FiredTriggers() const { return fired_; }
    static constexpr size_t kFiredHistory = 64;

protected:
    void Awake() override;

private:
    friend class AnimationStep;

    // The animation step: each set trigger that has a transition enters its state, in the order
    // the triggers were set.
    void Evaluate();

    std::map<std::string, std::string, std::less<>> transitions_;
    std::vector<std::string> setTriggers_;
    std::vector<std::string> fired_;
    std::string state_;
};

}  // namespace engine
