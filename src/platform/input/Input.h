#pragma once

#include <map>
#include <string>
#include <string_view>

namespace engine {

// Named buttons ("Throw") and axes ("Horizontal", "Vertical", "Mouse X", "Mouse Y") of the current
// process. Sources (keyboard and mouse in the window, on-screen buttons, the script driver) feed it
// between frames or in the input stage; the game reads it during the frame. A press that begins
// and ends between two frames still reads as pressed in the next frame.
class Input {
public:
    // What the game reads.
    static bool GetButton(std::string_view name);      // held now
    static bool GetButtonDown(std::string_view name);  // pressed in this frame
    static bool GetButtonUp(std::string_view name);    // released in this frame
    static float GetAxis(std::string_view name);  // -1 … 1 for steering; mouse axes unbounded

    // What sources do. A set axis keeps its value (read clamped to -1 … 1) until set again.
    static void SetButton(std::string_view name, bool held);
    static void Press(std::string_view name);  // down and up: one frame's press
    static void SetAxis(std::string_view name, float value);
    // Mouse movement since the last frame, added up until the frame reads it.
    static void AddAxisDelta(std::string_view name, float delta);
};

// The input state of a process (one slot). The input stage turns what sources did into what the
// frame reads.
class InputState {
public:
    InputState();

    void SetButton(std::string_view name, bool held);
    void Press(std::string_view name);
    void SetAxis(std::string_view name, float value);
    void AddAxisDelta(std::string_view name, float delta);

    bool Held(std::string_view name) const;
    bool Down(std::string_view name) const;
    bool Up(std::string_view name) const;
    float Axis(std::string_view name) const;

private:
    struct Button {
        bool source = false;        // what the sources say now
        bool pressPending = false;  // a press (down and up) not yet seen by a frame
        bool held = false;          // what the frame reads
        bool down = false;
        bool up = false;
        bool releaseNext = false;  // a one-frame press is released in the next frame
    };
    struct AxisEntry {
        float value = 0;    // set value
        float pending = 0;  // deltas since the last frame
        float frame = 0;    // what the frame reads
        bool isDelta = false;
    };

    void BeginFrame();

    std::map<std::string, Button, std::less<>> buttons_;
    std::map<std::string, AxisEntry, std::less<>> axes_;
};

}  // namespace engine
