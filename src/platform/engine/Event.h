#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/engine/Object.h"

namespace engine {

// Multicast event. A handler is identified by its owner and function; unsubscribing removes the
// most recent equal subscription. Raising calls a snapshot in subscription order, so handlers may
// subscribe or unsubscribe while it runs; handlers whose owner was destroyed are skipped.
template <class... Args>
class Event {
public:
    template <class Owner>
    void Subscribe(Owner* owner, void (Owner::*method)(Args...)) {
        handlers_.push_back(MakeHandler(owner, method));
    }
    template <class Owner>
    void Unsubscribe(Owner* owner, void (Owner::*method)(Args...)) {
        Remove(MakeKey(owner, method));
    }

    void Subscribe(void (*function)(Args...)) {
        handlers_.push_back(Handler{MakeKey(nullptr, function), {}, false, function});
    }
    void Unsubscribe(void (*function)(Args...)) { Remove(MakeKey(nullptr, function)); }

    // A callable bound to an owner object; removed with Unsubscribe(owner), most recent first.
    template <class Owner, class Call>
    requires std::is_invocable_v<Call, Args...>
    void Subscribe(const Owner* owner, Call&& call) {
        handlers_.push_back(Handler{MakeKey(owner, nullptr), LifeOf(owner), TracksLife<Owner>(),
                                    std::function<void(Args...)>(std::forward<Call>(call))});
    }
    template <class Owner>
    void Unsubscribe(const Owner* owner) {
        Remove(MakeKey(owner, nullptr));
    }

    void Raise(Args... args) const {
        auto snapshot = handlers_;
        for (const auto& handler : snapshot) {
            if (handler.tracksLife && handler.life.expired()) {
                continue;
            }
            handler.call(args...);
        }
    }

    size_t Count() const { return handlers_.size(); }
    void Clear() { handlers_.clear(); }

private:
    struct Key {
        const void* owner = nullptr;
        std::array<unsigned char, 2 * sizeof(void*)> function{};
        bool operator==(const Key&) const = default;
    };
    struct Handler {
        Key key;
        std::weak_ptr<const void> life;
        bool tracksLife = false;
        std::function<void(Args...)> call;
    };

    template <class Fn>
    static Key MakeKey(const void* owner, Fn function) {
        static_assert(sizeof(Fn) <= sizeof(Key::function), "function pointer too large");
        Key key;
        key.owner = owner;
        std::memcpy(key.function.data(), &function, sizeof(Fn));
        return key;
    }

    template <class Owner>
    static constexpr bool TracksLife() {
        return std::is_base_of_v<Object, Owner>;
    }
    template <class Owner>
    static std::weak_ptr<const void> LifeOf(const Owner* owner) {
        if constexpr (TracksLife<Owner>()) {
            return static_cast<const Object*>(owner)->LifeToken();
        } else {
            return {};
        }
    }

    template <class Owner>
    static Handler MakeHandler(Owner* owner, void (Owner::*method)(Args...)) {
        return Handler{MakeKey(owner, method), LifeOf(owner), TracksLife<Owner>(),
                       [owner, method](Args... args) { (owner->*method)(args...); }};
    }

    void Remove(const Key& key) {
        auto found = std::find_if(handlers_.rbegin(), handlers_.rend(),
                                  [&](const Handler& h) { return h.key == key; });
        if (found != handlers_.rend()) {
            handlers_.erase(std::next(found).base());
        }
    }

    std::vector<Handler> handlers_;
};

}  // namespace engine
