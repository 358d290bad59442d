#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct OverlayButton {
    std::string label;
    std::function<void()> action;
};

// A panel a module shows over the game (a sandbox ad, a debugger): a title, lines of text and
// buttons; a full-screen one covers the whole window.
struct OverlayPanel {
    std::string title;
    std::vector<std::string> lines;
    std::vector<OverlayButton> buttons;
    bool fullScreen = false;
};

// The panels other modules register for the window to draw each frame, on top of the views. A
// provider is asked every frame; one with a toggle key ("F3") is asked only while its key has
// toggled it on. Headless, nobody asks.
class ScreenOverlays {
public:
    using Provider = std::function<std::vector<OverlayPanel>()>;

    // An id for Remove.
    static int Add(std::string name, Provider provider, std::string toggleKey = "");
    static void Remove(int id);
    // Turns on or off every provider with this toggle key.
    static void Toggle(std::string_view key);
    // What to draw now, in the order the providers were added.
    static std::vector<OverlayPanel> Visible();
};

}  // namespace engine
