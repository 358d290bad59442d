/*
 * Runs a tween as a frame-by-frame coroutine: the start value is applied synchronously, then each
 * resumed frame applies an interpolated one.
 */
#include "platform/engine/Tween.h"

#include <algorithm>

#include "platform/engine/Component.h"
#include "platform/engine/Time.h"

namespace engine {

namespace {

double FrameDelta(TimeMode mode) {
    return mode == TimeMode::Game ? Time::deltaTime() : Time::unscaledDeltaTime();
}

Routine RunTween(Tween tween) {
    double elapsed = 0;
    // With a duration of 2 and from 0 to 10, 0.5 elapsed gives t = 0.25 and applies 2.5.
    while (elapsed + kTimeTolerance < tween.duration) {
        co_await NextFrame{};
        elapsed += FrameDelta(tween.time);
        double t = std::clamp(elapsed / tween.duration, 0.0, 1.0);
        tween.apply(tween.from + static_cast<float>(t) * (tween.to - tween.from));
    }
    // The loop never ran for such a duration, so the end value is applied here.
    if (tween.duration <= 0) {
        tween.apply(tween.to);
    }
    if (tween.onComplete) {
        tween.onComplete();
    }
}

}  // namespace

RoutineHandle StartTween(Component& owner, Tween tween) {
    tween.apply(tween.from);
    return owner.StartRoutine(RunTween(std::move(tween)));
}

}  // namespace engine
