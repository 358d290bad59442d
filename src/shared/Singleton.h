#pragma once

#include <concepts>

#include "platform/engine/GameObject.h"
#include "platform/engine/Process.h"
#include "platform/engine/Ref.h"

namespace quillon::shared {

// Base of a scene component with one instance per type, looked up in the loaded scenes.
template <class T>
class Singleton : public engine::Component {
public:
    // The cached component, else any live one of type T in the loaded scenes (then cached); never
    // creates one.
    static T* Instance() {
        static_assert(std::derived_from<T, Singleton<T>>);
        engine::Ref<T>& instance = engine::Process::Current().State<Slot>().instance;
        if (!instance) {
            instance = engine::FindObjectOfType<T>();
        }
        return instance.Get();
    }

private:
    struct Slot {
        engine::Ref<T> instance;
    };
};

// Base of a component whose first instance survives every scene change; a later one removes its
// own object as it is created.
template <class T>
class SingletonPersistent : public engine::Component {
public:
    static T* Instance() { return Kept().Get(); }

protected:
    void Awake() final {
        static_assert(std::derived_from<T, SingletonPersistent<T>>);
        if (Instance() != nullptr) {
            engine::Destroy(GetGameObject());
            return;
        }
        Kept() = static_cast<T*>(this);
        engine::DontDestroyOnLoad(GetGameObject());
        Create();
    }

    // The creation step of the kept instance, run once Instance refers to it; subclasses extend it.
    virtual void Create() {}

private:
    struct Slot {
        engine::Ref<T> instance;
    };

    static engine::Ref<T>& Kept() { return engine::Process::Current().State<Slot>().instance; }
};

}  // namespace quillon::shared
