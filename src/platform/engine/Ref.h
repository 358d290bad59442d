/*
 * Pairs a raw pointer with a weak token from the object's LifeToken(); reads go through Get(),
 * which checks the token before giving out the pointer.
 */
#pragma once

#include <concepts>
#include <memory>

#include "platform/engine/Object.h"

namespace engine {

// Weak handle to an engine object: reads as empty once the object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target) {
        if (target != nullptr) {
            token_ = static_cast<const Object*>(target)->LifeToken();
        }
    }
    Ref(T& target) : Ref(&target) {}
    // Converts through Get(), so a handle whose object is gone becomes an empty one.
    template <class U>
    requires std::derived_from<U, T> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return token_.expired() ? nullptr : target_; }
    T* operator->() const { return Get(); }
    // The caller must know the handle is not empty, as Get() gives null then.
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // Two handles whose objects are gone compare equal, since both read as null.
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    T* target_ = nullptr;
    std::weak_ptr<const void> token_;
};

}  // namespace engine
