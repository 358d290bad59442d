#include "platform/engine/Component.h"

#include "platform/engine/Process.h"

namespace engine {

namespace {

Routine DelayedCall(std::function<void()> action, double seconds) {
    co_await WaitForSeconds{seconds};
    action();
}

}  // namespace

Transform& Component::GetTransform() const {
    return gameObject_->GetTransform();
}

const std::string& Component::Name() const {
    return gameObject_->Name();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    RefreshState();
}

void Component::RefreshState() {
    if (destroying_) {
        return;
    }
    bool active = gameObject_->ActiveInHierarchy();
    if (active && !awoken_) {
        awoken_ = true;
        Awake();
        if (destroying_) {
            return;
        }
    }
    bool wanted = enabled_ && active;
    if (wanted && !enabledState_) {
        enabledState_ = true;
        OnEnable();
        if (!started_ && !startQueued_) {
            startQueued_ = true;
            Process::Current().GetWorld().QueueStart(*this);
        }
    } else if (!wanted && enabledState_) {
        enabledState_ = false;
        OnDisable();
    }
}

void Component::Retire() {
    if (retired_) {
        return;
    }
    retired_ = true;
    destroying_ = true;
    if (enabledState_) {
        enabledState_ = false;
        OnDisable();
    }
    if (awoken_) {
        OnDestroy();
    }
    Process& process = Process::Current();
    process.Routines().StopAll(*this);
    process.GetWorld().Unregister(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (destroying_ || !gameObject_->ActiveInHierarchy()) {
        return {};
    }
    return Process::Current().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    Process::Current().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    Process::Current().Routines().StopAll(*this);
}

RoutineHandle Component::Invoke(std::function<void()> action, double seconds) {
    return StartRoutine(DelayedCall(std::move(action), seconds));
}

}  // namespace engine
