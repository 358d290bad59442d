#pragma once

#include <chrono>

namespace engine {

// Source of frame durations. The frame loop asks for the next delta once per frame.
class Clock {
public:
    virtual ~Clock() = default;
    // Waits as the clock requires and returns the seconds the frame that just ended took.
    virtual double EndFrame() = 0;
    // Seconds since the clock started, not scaled.
    virtual double SinceStartup() const = 0;
    virtual bool IsVirtual() const = 0;
};

// Each frame lasts a fixed step; nothing sleeps.
class VirtualClock : public Clock {
public:
    explicit VirtualClock(double step = 1.0 / 60.0) : step_(step) {}
    double EndFrame() override;
    double SinceStartup() const override { return elapsed_; }
    bool IsVirtual() const override { return true; }
    double Step() const { return step_; }
    void SetStep(double step) { step_ = step; }

private:
    double step_;
    double elapsed_ = 0;
};

// Steady wall clock, frames paced to a target rate.
class RealClock : public Clock {
public:
    explicit RealClock(int targetFrameRate = 60);
    double EndFrame() override;
    double SinceStartup() const override;
    bool IsVirtual() const override { return false; }
    void SetTargetFrameRate(int rate) { targetFrameRate_ = rate; }

private:
    using SteadyClock = std::chrono::steady_clock;
    SteadyClock::time_point start_;
    SteadyClock::time_point frameStart_;
    int targetFrameRate_;
};

}  // namespace engine
