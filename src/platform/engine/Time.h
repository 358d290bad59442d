#pragma once

#include <cstdint>

namespace engine {

// Tolerance when comparing summed frame steps with a duration: 30 steps of 1/60 s reach 0.5 s.
inline constexpr double kTimeTolerance = 1e-9;

// Frame timing of the current process.
struct TimeState {
    double deltaTime = 0;
    double unscaledDeltaTime = 0;
    double time = 0;
    double unscaledTime = 0;
    double timeScale = 1;
    int64_t frameCount = 0;
};

class Time {
public:
    static double deltaTime();
    static double unscaledDeltaTime();
    static double time();
    static double unscaledTime();
    static double realtimeSinceStartup();
    static int64_t frameCount();
    static double timeScale();
    static void SetTimeScale(double scale);
};

}  // namespace engine
