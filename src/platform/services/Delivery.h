#pragma once

#include <functional>

namespace engine::services {

// Hands an answer of a native service back to the game on a later frame, at the frame's input
// step, the way the phone calls back on the main thread. Never runs it inside the calling frame.
void DeliverLater(std::function<void()> answer);

}  // namespace engine::services
