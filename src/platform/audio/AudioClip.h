#pragma once

#include <string>

namespace engine {

// A sound asset: its resource path (the back end that plays it loads the file by that path) and
// its length in seconds.
struct AudioClip {
    std::string name;
    double length = 0;

    bool operator==(const AudioClip&) const = default;
};

}  // namespace engine
