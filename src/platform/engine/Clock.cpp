/*
 * Supplies the frame loop with frame durations, either a fixed step or measured time paced by
 * sleeping.
 */
#include "platform/engine/Clock.h"

#include <algorithm>
#include <thread>

namespace engine {

namespace {
// A frame that took longer than this (a debugger stop, a hitch) counts as this long.
constexpr double kMaximumDelta = 1.0 / 3.0;
}  // namespace

double VirtualClock::EndFrame() {
    elapsed_ += step_;
    return step_;
}

RealClock::RealClock(int targetFrameRate)
    : start_(SteadyClock::now()), frameStart_(start_), targetFrameRate_(targetFrameRate) {}

double RealClock::EndFrame() {
    // A rate of 0 or less turns pacing off. At 50, a frame waits until 20 ms after its start, or
    // not at all if that has passed.
    if (targetFrameRate_ > 0) {
        auto frameEnd = frameStart_ + std::chrono::duration_cast<SteadyClock::duration>(
                                          std::chrono::duration<double>(1.0 / targetFrameRate_));
        std::this_thread::sleep_until(frameEnd);
    }
    auto now = SteadyClock::now();
    double delta = std::chrono::duration<double>(now - frameStart_).count();
    frameStart_ = now;
    // The time cut off here is not made up later, as frameStart_ already holds the real time: a 2
    // s stall counts as 1/3 s.
    return std::min(delta, kMaximumDelta);
}

double RealClock::SinceStartup() const {
    return std::chrono::duration<double>(SteadyClock::now() - start_).count();
}

}  // namespace engine
