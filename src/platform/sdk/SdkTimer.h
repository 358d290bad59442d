#pragma once

#include <functional>

namespace engine::sdk {

// Runs `call` on the main thread once `seconds` of unscaled time have passed, as an SDK delivers
// its answers; 0 answers on the next frame. A call that should not outlive its object checks a
// weak handle itself.
void After(double seconds, std::function<void()> call);

}  // namespace engine::sdk
