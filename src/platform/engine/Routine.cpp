/*
 * Runs coroutines as entries in a list: Start takes over a routine's frame and runs it to its
 * first wait, and Step later resumes those whose wait is over. A co_await records its condition in
 * the promise through Begin, and Ready tests it. Completion, stopping and a lost owner all lead to
 * Finish, which destroys the frame and drops the entry. A resumed routine may start or stop
 * others, so the loops that resume or finish entries walk a snapshot.
 */
#include "platform/engine/Routine.h"

#include <algorithm>
#include <exception>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Process.h"
#include "platform/engine/Time.h"

namespace engine {

// Nothing is rethrown, so the coroutine goes on to its final suspend point and Resume cleans it up
// like one that returned.
void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        LogError(std::string("Routine stopped by an exception: ") + e.what());
    } catch (...) {
        LogError("Routine stopped by an unknown exception");
    }
}

void Routine::promise_type::Begin(RoutineWait::Kind kind, double until,
                                  std::function<bool()> predicate) {
    wait.kind = kind;
    wait.until = until;
    Process& process = Process::Current();
    wait.frame = process.FrameOfWork();
    wait.setAtEndOfFrame = process.Routines().CurrentPhase() == RoutineScheduler::Phase::EndOfFrame;
    wait.predicate = std::move(predicate);
    // Drops the child of an earlier wait, so that stopping this routine later does not look for
    // it.
    awaitedRoutine = 0;
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    Begin(RoutineWait::Kind::GameTime, Time::time() + w.seconds);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    Begin(RoutineWait::Kind::RealTime, Time::realtimeSinceStartup() + w.seconds);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    Begin(RoutineWait::Kind::NextFrame, 0);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(EndOfFrame) {
    Begin(RoutineWait::Kind::EndOfFrame, 0);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil& w) {
    Begin(RoutineWait::Kind::Until, 0, w.predicate);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(Routine child) {
    RoutineScheduler& scheduler = Process::Current().Routines();
    // The child runs to its first wait right here. Even if it finishes at once, or is empty and
    // gets id 0, the parent resumes in a later frame, as Ready demands one for this kind of wait.
    RoutineHandle handle = scheduler.Start(*owner, std::move(child));
    Begin(RoutineWait::Kind::Until, 0,
          [&scheduler, handle] { return !scheduler.IsRunning(handle); });
    // Has to follow Begin, which clears it. Finish reads it to stop the child along with this
    // routine.
    awaitedRoutine = handle.id;
    return {};
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) {
            handle_.destroy();
        }
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) {
        handle_.destroy();
    }
}

struct RoutineScheduler::Entry {
    uint64_t id;
    Ref<Component> owner;
    // Compared by address only, so StopAll can still match entries once the weak handle reads as
    // empty.
    const Component* ownerKey;
    Routine::Handle handle;
    bool running = false;
    bool finished = false;
};

// Start released the frames from their Routine objects, so the scheduler has to destroy those that
// are left.
RoutineScheduler::~RoutineScheduler() {
    StopEverything();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) {
        return {};
    }
    handle.promise().owner = &owner;
    auto entry = std::make_shared<Entry>(Entry{nextId_++, Ref<Component>(owner), &owner, handle});
    entries_.push_back(entry);
    // A routine that ends without suspending is removed in this call; the handle returned then
    // names an entry that is no longer running.
    Resume(entry);
    return RoutineHandle{entry->id};
}

void RoutineScheduler::Resume(const EntryPtr& entry) {
    // While this is set, a Stop from inside the routine marks the entry finished but leaves its
    // frame alone.
    entry->running = true;
    entry->handle.resume();
    entry->running = false;
    if (entry->handle.done()) {
        entry->finished = true;
    }
    if (entry->finished) {
        Finish(entry);
    }
}

void RoutineScheduler::Finish(const EntryPtr& entry) {
    // Stops the awaited child before this frame goes, and the child does the same for its own. If
    // 1 awaits 2 and 2 awaits 3, stopping 1 destroys 3, then 2, then 1. Id 0 matches no entry, as
    // ids start at 1.
    if (!entry->finished && entry->handle) {
        entry->finished = true;
        Stop(RoutineHandle{std::exchange(entry->handle.promise().awaitedRoutine, 0)});
    }
    entry->finished = true;
    // A coroutine frame may be destroyed only while it is suspended.
    if (entry->running) {
        return;  // destroyed when it next suspends
    }
    if (entry->handle) {
        entry->handle.destroy();
        entry->handle = {};
    }
    std::erase(entries_, entry);
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    auto found = std::find_if(entries_.begin(), entries_.end(),
                              [&](const EntryPtr& e) { return e->id == handle.id; });
    if (found != entries_.end()) {
        Finish(*found);
    }
}

void RoutineScheduler::StopAll(const Component& owner) {
    auto snapshot = entries_;
    for (const auto& entry : snapshot) {
        if (entry->ownerKey == &owner) {
            Finish(entry);
        }
    }
}

void RoutineScheduler::StopEverything() {
    auto snapshot = entries_;
    for (const auto& entry : snapshot) {
        Finish(entry);
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const EntryPtr& e) { return e->id == handle.id && !e->finished; });
}

// An owner found inactive at a step counts as gone, so its routines end rather than pause.
bool RoutineScheduler::OwnerGone(const Entry& entry) const {
    Component* owner = entry.owner.Get();
    return owner == nullptr || owner->IsDestroying() || !owner->GetGameObject().ActiveInHierarchy();
}

bool RoutineScheduler::Ready(const Entry& entry) const {
    const RoutineWait& wait = entry.handle.promise().wait;
    bool laterFrame = Time::frameCount() > wait.frame;
    if (phase_ == Phase::EndOfFrame) {
        // A wait begun in the normal part of frame 5 ends at the close of frame 5; one begun
        // during the end-of-frame step ends at the close of frame 6. Without the flag, a loop
        // awaiting EndOfFrame could not tell the two apart.
        return wait.kind == RoutineWait::Kind::EndOfFrame && (laterFrame || !wait.setAtEndOfFrame);
    }
    switch (wait.kind) {
        case RoutineWait::Kind::GameTime:
            return laterFrame && Time::time() + kTimeTolerance >= wait.until;
        case RoutineWait::Kind::RealTime:
            return laterFrame && Time::realtimeSinceStartup() + kTimeTolerance >= wait.until;
        case RoutineWait::Kind::NextFrame:
        case RoutineWait::Kind::None:
            return laterFrame;
        case RoutineWait::Kind::Until:
            // The predicate is called once the frame has moved on, then again at each normal step
            // until it holds.
            return laterFrame && wait.predicate();
        case RoutineWait::Kind::EndOfFrame:
            break;
    }
    return false;
}

void RoutineScheduler::Step(Phase phase) {
    phase_ = phase;
    auto snapshot = entries_;
    for (const auto& entry : snapshot) {
        // A routine resumed earlier in this step may have stopped this one, and its destroyed
        // promise must not be read by Ready.
        if (entry->finished) {
            continue;
        }
        if (OwnerGone(*entry)) {
            Finish(entry);
        } else if (Ready(*entry)) {
            Resume(entry);
        }
    }
    // Waits begun between steps must not be recorded as set at the end of a frame.
    phase_ = Phase::Normal;
}

}  // namespace engine
