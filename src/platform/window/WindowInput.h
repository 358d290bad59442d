#pragma once

#include <SDL.h>

#include <glm/vec2.hpp>

#include "platform/engine/Ref.h"
#include "platform/ui/Selectable.h"
#include "platform/window/UiRenderer.h"

namespace engine {

// Turns keyboard and mouse into the game's input: W/A/S/D and the arrows steer ("Horizontal",
// "Vertical"), the mouse moved with the right button held looks ("Mouse X", "Mouse Y"), Space
// holds "Throw", Esc presses "Pause", F3 toggles the overlays bound to it. A left click acts on
// the view under the pointer through the driver's rules (a covered view is not reached): a button
// is clicked when the button is released over it, a slider follows the pointer, an input field
// takes the typed text until return.
class WindowInput {
public:
    // One SDL event; `uiWantsPointer`: an ImGui panel is under the pointer or covers the views.
    void Handle(const SDL_Event& event, glm::vec2 screenSize, bool uiWantsPointer);
    // Once a frame, after the events: the steering axes from the keys held.
    void Poll();
    PointerLook Look() const;

private:
    void PointerDown(glm::vec2 point, glm::vec2 screenSize);
    void PointerUp(glm::vec2 point, glm::vec2 screenSize);
    void PointerMoved(const SDL_MouseMotionEvent& motion, glm::vec2 screenSize);
    void Key(const SDL_KeyboardEvent& key);
    void Focus(InputField* field);
    void DragSlider(Slider& slider, glm::vec2 point, glm::vec2 screenSize);

    Ref<Selectable> pressed_;
    Ref<InputField> focused_;
};

}  // namespace engine
