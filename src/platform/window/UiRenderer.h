#pragma once

#include <glm/vec2.hpp>

namespace engine {

class Component;
class InputField;

// What the pointer does to the views, for their looks.
struct PointerLook {
    const Component* pressed = nullptr;   // the view the held button went down on
    const InputField* focused = nullptr;  // the field taking typed text
};

// Draws the views from UiLayout into ImGui's background list: images (colour, fill), text,
// buttons (pressed and disabled looks), sliders, input fields, all faded by their groups.
void DrawViews(glm::vec2 screenSize, const PointerLook& look);

}  // namespace engine
