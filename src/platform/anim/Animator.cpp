#include "platform/anim/Animator.h"

#include <algorithm>

#include "platform/engine/Process.h"
#include "platform/engine/Ref.h"

namespace engine {

// Evaluates every live animator at the frame's animation step; created with the first animator.
class AnimationStep {
public:
    AnimationStep() {
        Process::Current().Stages().Add(FrameStage::Animation, 0, "Animators", [this] { Run(); });
    }

    void Add(Animator& animator) { animators_.emplace_back(animator); }

private:
    void Run() {
        std::erase_if(animators_, [](const Ref<Animator>& animator) { return !animator; });
        const auto snapshot = animators_;
        for (const Ref<Animator>& animator : snapshot) {
            if (animator && animator->IsActiveAndEnabled() && !animator->IsDestroying()) {
                animator->Evaluate();
            }
        }
    }

    std::vector<Ref<Animator>> animators_;
};

void Animator::Awake() {
    Process::Current().State<AnimationStep>().Add(*this);
}

void Animator::AddTransition(std::string trigger, std::string state) {
    transitions_[std::move(trigger)] = std::move(state);
}

void Animator::Play(std::string state) {
    state_ = std::move(state);
}

void Animator::SetTrigger(std::string_view name) {
    if (!IsTriggerSet(name)) {
        setTriggers_.emplace_back(name);
    }
    fired_.emplace_back(name);
    if (fired_.size() > kFiredHistory) {
        fired_.erase(fired_.begin());
    }
}

void Animator::ResetTrigger(std::string_view name) {
    std::erase(setTriggers_, name);
}

bool Animator::IsTriggerSet(std::string_view name) const {
    return std::ranges::find(setTriggers_, name) != setTriggers_.end();
}

void Animator::Evaluate() {
    std::erase_if(setTriggers_, [this](const std::string& trigger) {
        auto transition = transitions_.find(trigger);
        if (transition == transitions_.end()) {
            return false;
        }
        state_ = transition->second;
        return true;
    });
}

}  // namespace engine
