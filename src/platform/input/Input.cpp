/*
 * Buffers what input sources report and turns it into one stable reading per frame. The static
 * Input calls forward to the InputState of the current process. Setters touch just the source-side
 * fields, and BeginFrame, run in the input stage, derives the fields that the getters return, so a
 * change made after BeginFrame shows in the next frame.
 */
#include "platform/input/Input.h"

#include <algorithm>

#include "platform/engine/Process.h"

namespace engine {

namespace {

InputState& State() {
    return Process::Current().State<InputState>();
}

// Finds or creates an entry. The maps compare transparently, so a std::string is built only for a
// name not seen before.
template <class Map>
auto& Entry(Map& map, std::string_view name) {
    auto found = map.find(name);
    if (found == map.end()) {
        found = map.emplace(std::string(name), typename Map::mapped_type{}).first;
    }
    return found->second;
}

}  // namespace

bool Input::GetButton(std::string_view name) {
    return State().Held(name);
}
bool Input::GetButtonDown(std::string_view name) {
    return State().Down(name);
}
bool Input::GetButtonUp(std::string_view name) {
    return State().Up(name);
}
float Input::GetAxis(std::string_view name) {
    return State().Axis(name);
}
void Input::SetButton(std::string_view name, bool held) {
    State().SetButton(name, held);
}
void Input::Press(std::string_view name) {
    State().Press(name);
}
void Input::SetAxis(std::string_view name, float value) {
    State().SetAxis(name, value);
}
void Input::AddAxisDelta(std::string_view name, float delta) {
    State().AddAxisDelta(name, delta);
}

InputState::InputState() {
    // The callback captures this, so the object must stay at its address for as long as the stage
    // can run it.
    Process::Current().Stages().Add(FrameStage::Input, -100, "Input", [this] { BeginFrame(); });
}

void InputState::SetButton(std::string_view name, bool held) {
    Entry(buttons_, name).source = held;
}

void InputState::Press(std::string_view name) {
    Entry(buttons_, name).pressPending = true;
}

void InputState::SetAxis(std::string_view name, float value) {
    AxisEntry& axis = Entry(axes_, name);
    axis.value = value;
    // The latest call decides whether the axis is read as a set value or as a sum of deltas.
    axis.isDelta = false;
}

void InputState::AddAxisDelta(std::string_view name, float delta) {
    AxisEntry& axis = Entry(axes_, name);
    axis.pending += delta;
    axis.isDelta = true;
}

void InputState::BeginFrame() {
    for (auto& [name, button] : buttons_) {
        bool wasHeld = button.held;
        // A Press before frame 1 gives held and down in frame 1, then up in frame 2. Another Press
        // before frame 2 keeps the button held, without a second down.
        bool nowHeld = button.source || button.pressPending;
        if (button.releaseNext && !button.source) {
            nowHeld = button.pressPending;
        }
        button.releaseNext = button.pressPending && !button.source;
        button.pressPending = false;
        button.held = nowHeld;
        button.down = nowHeld && !wasHeld;
        button.up = !nowHeld && wasHeld;
    }
    for (auto& [name, axis] : axes_) {
        if (axis.isDelta) {
            // Deltas of 3 and -1 read as 2, unclamped; without new movement the next frame reads
            // 0.
            axis.frame = axis.pending;
            axis.pending = 0;
        } else {
            axis.frame = std::clamp(axis.value, -1.0f, 1.0f);
        }
    }
}

bool InputState::Held(std::string_view name) const {
    // Lookups never add entries: an unknown name reads as not held, and an unknown axis as 0.
    auto found = buttons_.find(name);
    return found != buttons_.end() && found->second.held;
}

bool InputState::Down(std::string_view name) const {
    auto found = buttons_.find(name);
    return found != buttons_.end() && found->second.down;
}

bool InputState::Up(std::string_view name) const {
    auto found = buttons_.find(name);
    return found != buttons_.end() && found->second.up;
}

float InputState::Axis(std::string_view name) const {
    auto found = axes_.find(name);
    return found != axes_.end() ? found->second.frame : 0.0f;
}

}  // namespace engine
