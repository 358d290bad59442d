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
    // Fixed steps of game time (collision): their length, the cap per frame, game time not yet
    // paid out, the game time the steps have reached, and whether one is running now.
    double fixedDeltaTime = 1.0 / 50.0;
    int maxFixedSteps = 8;
    double fixedAccumulator = 0;
    double fixedTime = 0;
    bool inFixedStep = false;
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
    static double fixedDeltaTime();
    static void SetFixedDeltaTime(double seconds);
    static double fixedTime();
};

}  // namespace engine
