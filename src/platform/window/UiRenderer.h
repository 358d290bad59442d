#pragma once

#include <glm/vec2.hpp>

#include "platform/window/GlyphAtlas.h"
#include "platform/window/SpriteTextures.h"

namespace engine {

class Component;
class InputField;

// What the pointer does to the views, for their looks.
struct PointerLook {
    const Component* pressed = nullptr;   // the view the held button went down on
    const InputField* focused = nullptr;  // the field taking typed text
};

// Draws the views from UiLayout into ImGui's background list: images (their art tinted, or colour;
// fill), text (the layout's glyphs from a glyph atlas), buttons (pressed and disabled looks),
// sliders, input fields, all faded by their groups. Needs the window's OpenGL context.
class UiRenderer {
public:
    void Draw(glm::vec2 screenSize, const PointerLook& look);

private:
    GlyphAtlas atlas_;
    SpriteTextures sprites_;
};

}  // namespace engine
