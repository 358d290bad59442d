#pragma once

#include <memory>
#include <string>

#include "platform/window/WindowOptions.h"

namespace engine {

class Process;

// The desktop front end of a process: an SDL2 window with an OpenGL 3.3 context and Dear ImGui.
// In the input stage it reads the keyboard and mouse; in the render stage it draws the 3D view,
// the views, the panels over them, mixes the sounds and presents the frame. It holds no game
// rule: it shows what the process's objects are and feeds the same input a script feeds.
// Closing the window quits the game.
class Window {
public:
    // The window on `process`; nullptr and the reason when it cannot open (no display, no GL 3.3).
    static std::unique_ptr<Window> Open(Process& process, const WindowOptions& options,
                                        std::string& problem);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Draws what is there now (no frame runs) and writes it as a PNG; the problem, or empty.
    std::string Screenshot(const std::string& file);
    // Queues a left click at the centre of the view at `path` as the mouse would make it: the
    // next frame's input reads it and hits whatever is on top there. The problem, or empty.
    std::string ClickView(const std::string& path);

private:
    struct Parts;
    explicit Window(std::unique_ptr<Parts> parts);
    void ReadInput();
    void Render();
    void Draw();

    std::unique_ptr<Parts> parts_;
};

}  // namespace engine
