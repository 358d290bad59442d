/*
 * Drives a component through its lifecycle and ties its routines and message handlers to it.
 * RefreshState compares the enabled flag and the object's activation with the state last
 * announced, and calls Awake, OnEnable or OnDisable to close the gap; Start is only queued with
 * the world. Retire is the final step and cannot be undone. Both set their flags before the
 * virtual call, so a call that leads back here finds the new state, and an exception in a step is
 * logged without stopping the steps after it.
 */
#include "platform/engine/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

#include <fmt/format.h>

#include "platform/engine/Process.h"

namespace engine {

namespace {

// The action is taken by value so that it lives in the coroutine's frame during the wait; a
// reference could dangle by then.
Routine DelayedCall(std::function<void()> action, double seconds) {
    co_await WaitForSeconds{seconds};
    action();
}

std::string TypeName(const std::type_info& type) {
    int status = 0;
    // The demangled name is allocated with malloc, so it has to be released with free, not delete.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled ? demangled.get() : type.name();
}

std::string CurrentExceptionText() {
    try {
        // Rethrows to learn the type, so this must be called while an exception is being handled.
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace

void Component::ReportFailure(const char* step) noexcept {
    try {
        LogError(fmt::format("Exception in {0} of {1} on {2}: {3}", step, TypeName(typeid(*this)),
                             gameObject_->Path(), CurrentExceptionText()));
    } catch (...) {
        // Nothing more can be said.
    }
}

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
        Guarded("Awake", [this] { Awake(); });
        // Awake may have led to this component's own destruction, and then OnEnable must not
        // follow.
        if (destroying_) {
            return;
        }
    }
    // The enabled flag is read after Awake, so a component that disables itself there gets neither
    // OnEnable nor a queued Start.
    bool wanted = enabled_ && active;
    if (wanted && !enabledState_) {
        enabledState_ = true;
        Guarded("OnEnable", [this] { OnEnable(); });
        if (!started_ && !startQueued_) {
            startQueued_ = true;
            Process::Current().GetWorld().QueueStart(*this);
        }
    } else if (!wanted && enabledState_) {
        enabledState_ = false;
        Guarded("OnDisable", [this] { OnDisable(); });
    }
}

void Component::Retire() {
    if (retired_) {
        return;
    }
    retired_ = true;
    // Set before the callbacks, so that OnDisable and OnDestroy can neither start a routine nor
    // bring the component back through SetEnabled.
    destroying_ = true;
    if (enabledState_) {
        enabledState_ = false;
        Guarded("OnDisable", [this] { OnDisable(); });
    }
    // A component on an object that was never active had no Awake, so it gets no OnDestroy either.
    if (awoken_) {
        Guarded("OnDestroy", [this] { OnDestroy(); });
    }
    handlers_.clear();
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

void Component::HandleMessage(std::string name, MessageHandler handler) {
    handlers_[std::move(name)] = std::move(handler);
}

bool Component::CallHandler(std::string_view name, const MessageArg& arg) {
    auto found = handlers_.find(name);
    if (found == handlers_.end()) {
        return false;
    }
    // Copies, so the handler may replace or clear the registry while it runs.
    const std::string step = found->first;
    const MessageHandler handler = found->second;
    Guarded(step.c_str(), [&] { handler(arg); });
    return true;
}

}  // namespace engine
