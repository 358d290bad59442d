#pragma once

#include <concepts>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Process.h"
#include "platform/engine/Ref.h"

namespace quillon::shared {

// The component kept in `kept`, else any live T in the loaded scenes (then kept); nullptr when
// there is none.
template <class T>
T* FindKept(engine::Ref<T>& kept) {
    if (!kept) {
        kept = engine::FindObjectOfType<T>();
    }
    return kept.Get();
}

// FindKept, else a new T on a new object named `objectName` (then kept); `*created` says which.
template <class T>
T& FindOrCreate(engine::Ref<T>& kept, const std::string& objectName, bool* created = nullptr) {
    T* found = FindKept(kept);
    if (created != nullptr) {
        *created = found == nullptr;
    }
    if (found == nullptr) {
        found = &engine::GameObject::Create(objectName).AddComponent<T>();
        kept = found;
    }
    return *found;
}

// Base of a scene component with one instance per type, looked up in the loaded scenes.
template <class T>
class Singleton : public engine::Component {
public:
    // FindKept: never creates one.
    static T* Instance() {
        static_assert(std::derived_from<T, Singleton<T>>);
        return FindKept(engine::Process::Current().State<Slot>().instance);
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
