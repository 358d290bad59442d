#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Process;
}

namespace lasso::play {

// What `play` asks of a window: its size, fullscreen, vertical sync.
struct WindowRequest {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
};

// A window a run plays in. It draws every frame by itself; the run asks it for screenshots.
class PlayWindow {
public:
    virtual ~PlayWindow() = default;
    // Writes what the window shows as a PNG; the problem, or empty.
    virtual std::string Screenshot(const std::string& file) = 0;
    // Queues a mouse click at the centre of the view at `path` for the next frame; the problem,
    // or empty.
    virtual std::string MouseClick(const std::string& path) = 0;
};

// Opens a window on the process; nullptr with the reason when it cannot. Builds without a window
// front end pass none.
using OpenPlayWindow = std::function<std::unique_ptr<PlayWindow>(
    engine::Process&, const WindowRequest&, std::string& problem)>;

}  // namespace lasso::play
