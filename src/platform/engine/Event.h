#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"

namespace engine {

// Removes its handler from its event when it goes away or is reset; does nothing once the event
// is gone.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<std::function<void(uint64_t)>> remover, uint64_t id)
        : remover_(std::move(remover)), id_(id) {}
    ~Subscription() { Reset(); }
    Subscription(Subscription&& other) noexcept
        : remover_(std::move(other.remover_)), id_(std::exchange(other.id_, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            remover_ = std::move(other.remover_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    void Reset() {
        if (auto remove = remover_.lock()) {
            (*remove)(id_);
        }
        remover_.reset();
        id_ = 0;
    }
    bool Active() const { return !remover_.expired() && id_ != 0; }

private:
    std::weak_ptr<std::function<void(uint64_t)>> remover_;
    uint64_t id_ = 0;
};

// Reports a handler's exception; the raise goes on with the next handler.
void ReportHandlerFailure() noexcept;

// Handlers held by all events of the process, those of destroyed owners included until removed.
size_t LiveHandlerCount() noexcept;

namespace detail {
void CountHandlers(std::ptrdiff_t change) noexcept;
}  // namespace detail

// Multicast event. A handler is identified by its owner and function; unsubscribing removes the
// most recent equal subscription. Raising calls a snapshot in subscription order, so handlers may
// subscribe or unsubscribe while it runs. Owners are engine objects, so a handler whose owner was
// destroyed is skipped; anything else subscribes with Connect and holds the Subscription.
template <class... Args>
class Event {
public:
    Event() = default;
    ~Event() { detail::CountHandlers(-static_cast<std::ptrdiff_t>(handlers_.size())); }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    template <class Owner>
    void Subscribe(Owner* owner, void (Owner::*method)(Args...)) {
        RequireObject<Owner>();
        Add(MakeKey(owner, method), LifeOf(owner),
            [owner, method](Args... args) { (owner->*method)(args...); });
    }
    template <class Owner>
    void Unsubscribe(Owner* owner, void (Owner::*method)(Args...)) {
        Remove(MakeKey(owner, method));
    }

    void Subscribe(void (*function)(Args...)) { Add(MakeKey(nullptr, function), {}, function); }
    void Unsubscribe(void (*function)(Args...)) { Remove(MakeKey(nullptr, function)); }

    // A callable bound to an owner object; removed with Unsubscribe(owner), most recent first.
    template <class Owner, class Call>
    requires std::is_invocable_v<Call, Args...>
    void Subscribe(const Owner* owner, Call&& call) {
        RequireObject<Owner>();
        Add(MakeKey(owner, nullptr), LifeOf(owner),
            std::function<void(Args...)>(std::forward<Call>(call)));
    }
    template <class Owner>
    void Unsubscribe(const Owner* owner) {
        Remove(MakeKey(owner, nullptr));
    }

    // A callable that lives as long as the returned subscription.
    template <class Call>
    requires std::is_invocable_v<Call, Args...>
    [[nodiscard]] Subscription Connect(Call&& call) {
        uint64_t id = Add(Key{}, {}, std::function<void(Args...)>(std::forward<Call>(call)));
        return Subscription(remover_, id);
    }

    void Raise(Args... args) const {
        auto snapshot = handlers_;
        for (const auto& handler : snapshot) {
            if ((handler.tracksLife && handler.life.expired()) || !Contains(handler.id)) {
                continue;
            }
            try {
                handler.call(args...);
            } catch (...) {
                ReportHandlerFailure();
            }
        }
    }

    size_t Count() const { return handlers_.size(); }
    void Clear() {
        detail::CountHandlers(-static_cast<std::ptrdiff_t>(handlers_.size()));
        handlers_.clear();
    }

private:
    struct Key {
        const void* owner = nullptr;
        std::array<unsigned char, 2 * sizeof(void*)> function{};
        bool operator==(const Key&) const = default;
    };
    struct Handler {
        uint64_t id;
        Key key;
        std::weak_ptr<const void> life;
        bool tracksLife = false;
        std::function<void(Args...)> call;
    };

    template <class Owner>
    static constexpr void RequireObject() {
        static_assert(std::is_base_of_v<Object, Owner>,
                      "an owner must be an engine object; subscribe others with Connect");
    }

    template <class Fn>
    static Key MakeKey(const void* owner, Fn function) {
        static_assert(sizeof(Fn) <= sizeof(Key::function), "function pointer too large");
        Key key;
        key.owner = owner;
        std::memcpy(key.function.data(), &function, sizeof(Fn));
        return key;
    }

    static std::weak_ptr<const void> LifeOf(const Object* owner) { return owner->LifeToken(); }

    uint64_t Add(const Key& key, std::weak_ptr<const void> life,
                 std::function<void(Args...)> call) {
        bool tracks = !life.expired();
        handlers_.push_back(Handler{nextId_, key, std::move(life), tracks, std::move(call)});
        detail::CountHandlers(1);
        return nextId_++;
    }

    bool Contains(uint64_t id) const {
        return std::any_of(handlers_.begin(), handlers_.end(),
                           [id](const Handler& h) { return h.id == id; });
    }

    void Remove(const Key& key) {
        auto found = std::find_if(handlers_.rbegin(), handlers_.rend(),
                                  [&](const Handler& h) { return h.key == key; });
        if (found != handlers_.rend()) {
            handlers_.erase(std::next(found).base());
            detail::CountHandlers(-1);
        }
    }

    void RemoveId(uint64_t id) {
        auto removed = std::erase_if(handlers_, [id](const Handler& h) { return h.id == id; });
        detail::CountHandlers(-static_cast<std::ptrdiff_t>(removed));
    }

    std::vector<Handler> handlers_;
    uint64_t nextId_ = 1;
    std::shared_ptr<std::function<void(uint64_t)>> remover_ =
        std::make_shared<std::function<void(uint64_t)>>([this](uint64_t id) { RemoveId(id); });
};

}  // namespace engine
