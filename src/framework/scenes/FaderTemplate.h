#pragma once

namespace engine {
class GameObject;
}

namespace quillon::lumen {

// The fader's overlay: a full-screen black image with an overlay group, on a canvas above every
// other screen. Built in the active scene.
engine::GameObject& BuildFaderTemplate();

}  // namespace quillon::lumen
