#pragma once

namespace engine {

// How the window opens.
struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
};

}  // namespace engine
