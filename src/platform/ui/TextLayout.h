#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/ui/FontFace.h"

namespace engine {

// Where a text's block sits in its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// How a text is set: sizes in canvas units (the largest size, and the smallest it may shrink to
// so that it fits), and `scale` screen pixels per canvas unit.
struct TextStyle {
    FontStyle font = FontStyle::Normal;
    int size = 32;
    int minSize = 32;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    float scale = 1;
    bool operator==(const TextStyle&) const = default;
};

struct PlacedGlyph {
    char32_t character = 0;
    glm::vec2 pen{0.0f};  // on the baseline, pixels from the rectangle's top-left corner
};

struct TextLine {
    std::string text;
    float width = 0;  // pixels
    std::vector<PlacedGlyph> glyphs;
};

// A text laid out in a rectangle: its lines, where each glyph goes, the size it was set at.
struct TextBlock {
    int size = 0;          // canvas units, within the style's range
    float pixelSize = 0;   // pixels per em on the screen
    float lineHeight = 0;  // pixels
    std::vector<TextLine> lines;
    bool fits = true;  // every line within the width, and the lines within the height
};

// Breaks a text into lines no wider than the rectangle (at spaces; a word longer than a line
// breaks inside it; "\n" always breaks), at the largest size of the style's range that fits, and
// places the lines by the alignment. Where nothing fits, the smallest size is used and the block
// runs over the rectangle.
TextBlock LayOutText(std::string_view text, glm::vec2 rectSize, const TextStyle& style);

// The same, remembered per process for texts laid out again unchanged (every frame).
std::shared_ptr<const TextBlock> CachedTextLayout(const std::string& text, glm::vec2 rectSize,
                                                  const TextStyle& style);

}  // namespace engine
