#pragma once

#include <cstddef>
#include <functional>

#include "platform/anim/AnimationClip.h"

namespace engine {

// How far a state has played its clip and which of the clip's events are still due this pass.
// The clip's events are in time order.
class ClipCursor {
public:
    // Called for each event reached; false stops the advance, leaving the rest due.
    using EventSink = std::function<bool(const AnimationEvent&)>;

    // Moves on by `seconds`, firing every event whose time is reached, each once per pass. A
    // looping clip starts a new pass at its end; any other clip finishes there.
    void Advance(const AnimationClip& clip, double seconds, const EventSink& fire);

    double Time() const { return time_; }
    int Loops() const { return loops_; }
    bool Finished() const { return finished_; }

private:
    // Fires the due events up to `time`; false when the sink stopped it.
    bool FireUntil(const AnimationClip& clip, double time, const EventSink& fire);

    double time_ = 0;
    size_t nextEvent_ = 0;
    int loops_ = 0;
    bool finished_ = false;
};

}  // namespace engine
