#pragma once

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Component;

// What a suspended routine waits for.
struct WaitForSeconds {
    double seconds;
};  // scaled game time
struct WaitForSecondsRealtime {
    double seconds;
};
struct NextFrame {};
struct EndOfFrame {};
// Await it as a named local (`WaitUntil ready{...}; co_await ready;`): GCC 12 destroys a
// temporary with a non-trivial destructor twice inside co_await, so the temporary form is refused.
struct WaitUntil {
    std::function<bool()> predicate;
};

// Anything with IsDone(), held by shared pointer (scene loads, web requests) can be awaited.
template <class T>
concept Completable = requires(const T& t) {
    { t->IsDone() } -> std::convertible_to<bool>;
};

struct RoutineWait {
    enum class Kind { None, GameTime, RealTime, NextFrame, EndOfFrame, Until };
    Kind kind = Kind::None;
    double until = 0;
    int64_t frame = 0;             // frame in which the wait began
    bool setAtEndOfFrame = false;  // began during the end-of-frame step
    std::function<bool()> predicate;
};

// A resumable routine (C++20 coroutine). Started on a component, which owns it.
// Write routines as member or free functions that take their arguments by value.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Component* owner = nullptr;
        uint64_t awaitedRoutine = 0;  // the routine this one waits for, stopped with it

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(EndOfFrame);
        std::suspend_always await_transform(WaitUntil& w);
        void await_transform(WaitUntil&& w) = delete;
        std::suspend_always await_transform(Routine child);
        template <Completable T>
        std::suspend_always await_transform(const T& operation) {
            Begin(RoutineWait::Kind::Until, 0, [operation] { return operation->IsDone(); });
            return {};
        }

    private:
        void Begin(RoutineWait::Kind kind, double until, std::function<bool()> predicate = {});
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;

    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// Runs every routine of the process; the frame loop steps it twice per frame.
class RoutineScheduler {
public:
    enum class Phase { Normal, EndOfFrame };

    ~RoutineScheduler();
    // Runs the routine at once up to its first wait.
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component& owner);
    void StopEverything();
    void Step(Phase phase);
    bool IsRunning(RoutineHandle handle) const;
    Phase CurrentPhase() const { return phase_; }
    size_t Count() const { return entries_.size(); }

private:
    struct Entry;
    using EntryPtr = std::shared_ptr<Entry>;

    void Resume(const EntryPtr& entry);
    void Finish(const EntryPtr& entry);
    bool Ready(const Entry& entry) const;
    bool OwnerGone(const Entry& entry) const;

    std::vector<EntryPtr> entries_;
    uint64_t nextId_ = 1;
    Phase phase_ = Phase::Normal;
};

}  // namespace engine
