#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/engine/Message.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace engine {

class GameObject;
class Transform;

// Behaviour attached to one object. The engine calls the lifecycle steps:
// Awake (inside AddComponent) → OnEnable (then on every activation) → Start (once, before the
// first Update) → Update / LateUpdate each frame → OnDisable → OnDestroy.
class Component : public Object {
public:
    ~Component() override = default;

    GameObject& GetGameObject() const { return *gameObject_; }
    Transform& GetTransform() const;
    const std::string& Name() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return enabledState_; }
    bool IsDestroying() const { return destroying_; }

    template <class T>
    T* GetComponent() const;

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    // Calls the action after the given seconds of game time, unless this component goes first.
    RoutineHandle Invoke(std::function<void()> action, double seconds);

    // Calls this component's handler of that name, if it has one; a throwing handler is logged.
    // True when there was a handler.
    bool CallHandler(std::string_view name, const MessageArg& arg);

protected:
    // Registers (or replaces) the handler that messages and animation events of that name call.
    void HandleMessage(std::string name, MessageHandler handler);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnTriggerEnter(GameObject& /*other*/) {}
    virtual void OnTriggerStay(GameObject& /*other*/) {}
    virtual void OnTriggerExit(GameObject& /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class World;

    // Runs one lifecycle call; an exception is logged with the component's type and object path
    // and goes no further.
    template <class Call>
    void Guarded(const char* step, Call&& call) noexcept {
        try {
            call();
        } catch (...) {
            ReportFailure(step);
        }
    }
    void ReportFailure(const char* step) noexcept;

    // Brings the lifecycle in line with the enabled flag and the object's activation.
    void RefreshState();
    // Last steps before deletion: OnDisable, OnDestroy, routines stopped. Runs once.
    void Retire();

    GameObject* gameObject_ = nullptr;
    std::map<std::string, MessageHandler, std::less<>> handlers_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledState_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroying_ = false;
    bool retired_ = false;
    size_t worldSlot_ = 0;
};

}  // namespace engine

#include "platform/engine/GameObject.h"

namespace engine {

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

}  // namespace engine
