#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorParameters.h"
#include "platform/anim/ClipCursor.h"
#include "platform/engine/Component.h"

namespace engine {

// From `from` (empty: any state) to `to` once every condition holds. A transition into the state
// already playing is taken only on a trigger, and then plays it again from its start.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions{};
};

// A state machine of named states with parameters and transitions. Each frame's animation step
// takes at most one transition (the first added that holds; its triggers are used up), then
// advances the state's clip by the frame's game time: events reached call the named handlers of
// this object's components, tracks move the objects below. A clip that does not loop returns to
// the default state at its end. A state without a clip holds until a transition leaves it.
class Animator : public Component {
public:
    // The first state added is the default one, and is entered if no state plays yet.
    void AddState(std::string name, AnimationClip clip = {});
    void SetDefaultState(std::string name);
    const std::string& DefaultState() const { return defaultState_; }

    void AddTransition(AnimatorTransition transition);
    // From any state, `trigger` leads to `state`.
    void AddTransition(std::string trigger, std::string state);
    // Enters the state at once, playing its clip from the start.
    void Play(std::string state);

    void SetBool(std::string_view name, bool value) { parameters_.Set(name, value); }
    void SetFloat(std::string_view name, float value) { parameters_.Set(name, value); }
    void SetInteger(std::string_view name, int value) { parameters_.Set(name, value); }
    bool GetBool(std::string_view name) const { return parameters_.GetBool(name); }
    float GetFloat(std::string_view name) const { return parameters_.GetFloat(name); }
    int GetInteger(std::string_view name) const { return parameters_.GetInteger(name); }

    // A trigger stays set until a transition uses it, or ResetTrigger clears it.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name) { parameters_.ResetTrigger(name); }
    bool IsTriggerSet(std::string_view name) const { return parameters_.IsTriggerSet(name); }

    const std::string& CurrentState() const { return state_; }
    // Seconds into the current state's clip, and how many times a looping clip has wrapped.
    double StateTime() const { return cursor_.Time(); }
    int StateLoops() const { return cursor_.Loops(); }

    // The triggers set so far, oldest first (the most recent kFiredHistory of them).
    const std::vector<std::string>& FiredTriggers() const { return fired_; }
    static constexpr size_t kFiredHistory = 64;

protected:
    void Awake() override;

private:
    friend class AnimationStep;

    // The animation step.
    void Evaluate();
    void TakeTransition();
    void Enter(std::string state);
    // The current state's clip; nullptr for a state without one.
    const AnimationClip* CurrentClip() const;
    void ApplyTracks(const AnimationClip& clip, double time);

    std::map<std::string, AnimationClip, std::less<>> clips_;
    std::vector<AnimatorTransition> transitions_;
    AnimatorParameters parameters_;
    std::vector<std::string> fired_;
    std::string defaultState_;
    std::string state_;
    ClipCursor cursor_;
    // Counts state entries, so a handler that changes the state ends the events of the old one.
    uint64_t entries_ = 0;
};

}  // namespace engine
