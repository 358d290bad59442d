#pragma once

#include <functional>

#include "platform/engine/Routine.h"

namespace engine {

class Component;

enum class TimeMode { Game, Real };  // scaled game time, or real time unaffected by the scale

// A number moved from one value to another over a duration, applied every frame.
struct Tween {
    float from = 0;
    float to = 1;
    double duration = 1;
    TimeMode time = TimeMode::Game;
    std::function<void(float)> apply;
    std::function<void()> onComplete;
};

// Applies `from` at once, then runs on `owner` as a routine: stopped with owner.StopRoutine, or
// when the owner goes. The completion action runs after `to` was applied.
RoutineHandle StartTween(Component& owner, Tween tween);

}  // namespace engine
