/*
 * Reads and adjusts the current process's TimeState without advancing it. Only
 * realtimeSinceStartup bypasses that state and asks the process clock.
 */
#include "platform/engine/Time.h"

#include "platform/engine/Process.h"

namespace engine {

namespace {
TimeState& State() {
    return Process::Current().TimeNow();
}
}  // namespace

double Time::deltaTime() {
    return State().deltaTime;
}
double Time::unscaledDeltaTime() {
    return State().unscaledDeltaTime;
}
double Time::time() {
    return State().time;
}
double Time::unscaledTime() {
    return State().unscaledTime;
}
double Time::realtimeSinceStartup() {
    return Process::Current().GetClock().SinceStartup();
}
int64_t Time::frameCount() {
    return State().frameCount;
}
double Time::timeScale() {
    return State().timeScale;
}
void Time::SetTimeScale(double scale) {
    // A negative scale is stored as 0, so -2 has the same effect as 0.
    State().timeScale = scale < 0 ? 0 : scale;
}

double Time::fixedDeltaTime() {
    return State().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(double seconds) {
    // A length of zero or less is ignored and the earlier one stays, which keeps the step
    // positive.
    if (seconds > 0) {
        State().fixedDeltaTime = seconds;
    }
}
double Time::fixedTime() {
    return State().fixedTime;
}

}  // namespace engine
