/*
 * Expands a view's laid-out text into single glyph draws. The look comes from the object's text
 * component, and the same glyphs are then added once per outline direction and once more for the
 * text itself. An outlined text therefore yields nine draws per glyph, others one.
 */
#include "platform/render/TextDrawList.h"

#include <algorithm>
#include <array>

#include "platform/engine/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiLayout.h"

namespace engine {

namespace {

constexpr float kOutlineShare = 0.06f;  // of the pixel size
constexpr std::array<glm::vec2, 8> kOutlineRing{
    {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}};

// The defaults also serve objects without an enabled Text: normal style, black, no outline.
struct Look {
    FontStyle font = FontStyle::Normal;
    Color color = Color::Black();
    bool outline = false;
    Color outlineColor;
};

Look LookOf(const GameObject& object) {
    if (const auto* text = object.GetComponent<Text>(); text != nullptr && text->Enabled()) {
        return {text->fontStyle, text->color, text->outline, text->outlineColor};
    }
    return {};  // an input field's text
}

void AddGlyphs(const LaidOutView& view, const Look& look, Color color, glm::vec2 shift,
               std::vector<GlyphDraw>& draws) {
    // `color` is a copy, so the view's fade does not build up from one pass to the next.
    color.a *= view.alpha;
    for (const TextLine& line : view.text->lines) {
        for (const PlacedGlyph& glyph : line.glyphs) {
            draws.push_back({look.font, view.text->pixelSize, glyph.character,
                             view.textOrigin + glyph.pen + shift, color});
        }
    }
}

}  // namespace

std::vector<GlyphDraw> TextDrawList(const LaidOutView& view) {
    std::vector<GlyphDraw> draws;
    if (view.text == nullptr) {
        return draws;
    }
    const Look look = LookOf(*view.object);
    if (look.outline) {
        // At least one pixel: a size of 50 gives an outline of 3, while a size of 10 would give
        // 0.6 and is raised to 1.
        const float width = std::max(1.0f, view.text->pixelSize * kOutlineShare);
        for (const glm::vec2 direction : kOutlineRing) {
            AddGlyphs(view, look, look.outlineColor, direction * width, draws);
        }
    }
    // Added last, so the text lies over its outline when the list is drawn in order.
    AddGlyphs(view, look, look.color, glm::vec2(0.0f), draws);
    return draws;
}

}  // namespace engine
