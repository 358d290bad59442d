#pragma once

#include <ostream>

#include "platform/audio/AudioClip.h"

namespace engine {

// Failing checks show a clip by its name and length.
inline void PrintTo(const AudioClip& clip, std::ostream* out) {
    *out << clip.name << " (" << clip.length << " s)";
}

}  // namespace engine
