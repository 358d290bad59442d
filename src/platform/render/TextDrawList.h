#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "platform/ui/Color.h"
#include "platform/ui/FontFace.h"

namespace engine {

struct LaidOutView;

// One glyph to draw: the face and pixel size to rasterise it at, and its pen position on the
// baseline in screen pixels.
struct GlyphDraw {
    FontStyle font = FontStyle::Normal;
    float pixelSize = 0;
    char32_t character = 0;
    glm::vec2 pen{0.0f};
    Color color;
};

// What the window draws for the text a view shows: the glyphs of its laid-out lines where the
// layout put them, faded with the view; for an outlined text a ring of copies in the outline
// colour comes first.
std::vector<GlyphDraw> TextDrawList(const LaidOutView& view);

}  // namespace engine
