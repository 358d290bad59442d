/*
 * Runs animators from one shared step in the frame's Animation stage. Evaluate first takes a
 * transition, then advances the clip and fires its events, and last moves the tracked objects.
 * State changes go through Enter, whose entry count tells Evaluate when an event handler has
 * switched the state under it.
 */
#include "platform/anim/Animator.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Process.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Time.h"

namespace engine {

// Evaluates every live animator at the frame's animation step; created with the first animator.
class AnimationStep {
public:
    // The stage callback captures this, so the object must stay at its address for as long as the
    // stage can run it.
    AnimationStep() {
        Process::Current().Stages().Add(FrameStage::Animation, 0, "Animators", [this] { Run(); });
    }

    void Add(Animator& animator) { animators_.emplace_back(animator); }

private:
    void Run() {
        std::erase_if(animators_, [](const Ref<Animator>& animator) { return !animator; });
        // Handlers may create animators, and Awake then appends to animators_, which could
        // invalidate a running loop. The copy prevents that, and newcomers wait for the next step.
        const auto snapshot = animators_;
        for (const Ref<Animator>& animator : snapshot) {
            // Checked again for each animator, because an earlier one's handler may have destroyed
            // or disabled it.
            if (animator && animator->IsActiveAndEnabled() && !animator->IsDestroying()) {
                animator->Evaluate();
            }
        }
    }

    std::vector<Ref<Animator>> animators_;
};

namespace {

// Events and keys in time order, equal times as given.
void SortByTime(AnimationClip& clip) {
    std::ranges::stable_sort(clip.events, {}, &AnimationEvent::time);
    for (PositionTrack& track : clip.tracks) {
        std::ranges::stable_sort(track.keys, {}, &PositionKey::time);
    }
}

bool UsesTrigger(const AnimatorTransition& transition) {
    return std::ranges::any_of(transition.conditions, [](const AnimatorCondition& condition) {
        return condition.mode == AnimatorCondition::Mode::Trigger;
    });
}

}  // namespace

void Animator::Awake() {
    Process::Current().State<AnimationStep>().Add(*this);
}

void Animator::AddState(std::string name, AnimationClip clip) {
    // ClipCursor walks events by index and Sample searches keys by halves, so both rely on this
    // order.
    SortByTime(clip);
    // A repeated name replaces the clip but leaves the cursor alone, even if that state is
    // playing.
    clips_.insert_or_assign(name, std::move(clip));
    if (defaultState_.empty()) {
        SetDefaultState(std::move(name));
    }
}

void Animator::SetDefaultState(std::string name) {
    defaultState_ = std::move(name);
    if (state_.empty()) {
        Enter(defaultState_);
    }
}

void Animator::AddTransition(AnimatorTransition transition) {
    transitions_.push_back(std::move(transition));
}

void Animator::AddTransition(std::string trigger, std::string state) {
    AddTransition({{}, std::move(state), {AnimatorCondition::Trigger(std::move(trigger))}});
}

void Animator::Play(std::string state) {
    Enter(std::move(state));
}

void Animator::SetTrigger(std::string_view name) {
    parameters_.SetTrigger(name);
    // Records repeated sets too, which the parameters store only once. The 65th entry pushes out
    // the oldest.
    fired_.emplace_back(name);
    if (fired_.size() > kFiredHistory) {
        fired_.erase(fired_.begin());
    }
}

// Entering the current state also resets the cursor and raises the count, so a replay counts as a
// change.
void Animator::Enter(std::string state) {
    state_ = std::move(state);
    cursor_ = {};
    ++entries_;
}

const AnimationClip* Animator::CurrentClip() const {
    auto found = clips_.find(state_);
    return found == clips_.end() ? nullptr : &found->second;
}

void Animator::Evaluate() {
    TakeTransition();
    const AnimationClip* clip = CurrentClip();
    if (clip == nullptr) {
        return;
    }
    // Read after TakeTransition, so that only changes made by handlers show up as a difference.
    const uint64_t entry = entries_;
    cursor_.Advance(*clip, Time::deltaTime(), [&](const AnimationEvent& event) {
        SendMessage(GetGameObject(), event.handler, event.arg);
        return entries_ == entry && IsActiveAndEnabled();
    });
    // The handler's new state has its own clip and a fresh cursor, so the old clip's tracks must
    // not be applied.
    if (entries_ != entry) {
        return;
    }
    ApplyTracks(*clip, cursor_.Time());
    // The final pose is applied before the return to the default state. A finished default state
    // is not entered again and holds its last pose.
    if (cursor_.Finished() && state_ != defaultState_) {
        Enter(defaultState_);
    }
}

void Animator::TakeTransition() {
    for (const AnimatorTransition& transition : transitions_) {
        const bool fromHere = transition.from.empty() || transition.from == state_;
        // Without the trigger requirement, a bool that stays true would restart the same state
        // every frame and pin its clip near the start.
        const bool reentry = transition.to == state_;
        if (fromHere && (!reentry || UsesTrigger(transition)) &&
            parameters_.Hold(transition.conditions)) {
            parameters_.Consume(transition.conditions);
            Enter(transition.to);
            return;
        }
    }
}

void Animator::ApplyTracks(const AnimationClip& clip, double time) {
    for (const PositionTrack& track : clip.tracks) {
        GameObject* target =
            track.path.empty() ? &GetGameObject() : GetGameObject().Find(track.path);
        // A track whose path finds no object is skipped, and the others still apply.
        if (target != nullptr) {
            target->GetTransform().SetLocalPosition(track.Sample(time));
        }
    }
}

}  // namespace engine
