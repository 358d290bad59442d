/*
 * Moves a playback position through a clip and reports events as they are reached, splitting a
 * step at each loop end so that events on both sides fire.
 */
#include "platform/anim/ClipCursor.h"

#include <algorithm>

#include "platform/engine/Time.h"

namespace engine {

void ClipCursor::Advance(const AnimationClip& clip, double seconds, const EventSink& fire) {
    if (finished_ || clip.length <= 0) {
        return;
    }
    time_ += seconds;
    // With length 1, a looping clip at 0.9 moved by 0.35 fires up to 1, wraps to 0.25 and fires up
    // to there. A long step wraps repeatedly.
    while (time_ + kTimeTolerance >= clip.length) {
        if (!FireUntil(clip, clip.length, fire)) {
            return;
        }
        if (!clip.loop) {
            time_ = clip.length;
            finished_ = true;
            return;
        }
        // The tolerance can end a pass slightly early, which would leave a negative time.
        time_ = std::max(0.0, time_ - clip.length);
        nextEvent_ = 0;
        ++loops_;
    }
    FireUntil(clip, time_, fire);
}

bool ClipCursor::FireUntil(const AnimationClip& clip, double time, const EventSink& fire) {
    while (nextEvent_ < clip.events.size() &&
           clip.events[nextEvent_].time <= time + kTimeTolerance) {
        // A copy: the handler may change the animator's clips.
        const AnimationEvent event = clip.events[nextEvent_++];
        if (!fire(event)) {
            return false;
        }
    }
    return true;
}

}  // namespace engine
