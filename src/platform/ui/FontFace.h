#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

enum class FontStyle { Normal, Bold };

// A glyph rasterised at a pixel size: coverage rows, top-down, and where its top-left corner lies
// from the pen position on the baseline (pixels, y down).
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    glm::vec2 offset{0.0f};
    std::vector<uint8_t> coverage;
};

// The game's typeface in one style, found through fontconfig and opened with FreeType once per
// process; measures at any size (unhinted, so widths scale with the size) and rasterises glyphs
// for the window. When the family is not installed any sans fontconfig offers stands in, and one
// log line says so; when no font opens at all, texts measure with a fixed advance and draw
// nothing. Main thread only.
class FontFace {
public:
    // The family the game asks fontconfig for.
    static constexpr const char* kFamily = "Quicksand";

    static FontFace& Of(FontStyle style);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // The font file in use; empty when none opened.
    const std::string& File() const { return file_; }
    // Distances in pixels at a size of `size` pixels per em.
    float Ascender(float size) const { return ascender_ * size; }
    float Descender(float size) const { return descender_ * size; }  // below the baseline: < 0
    float LineHeight(float size) const { return lineHeight_ * size; }
    float Advance(char32_t character, float size);
    float Kerning(char32_t left, char32_t right, float size) const;
    GlyphBitmap Rasterise(char32_t character, float size);

    struct Face;

private:
    FontFace(std::string file, std::unique_ptr<Face> face);

    std::string file_;
    std::unique_ptr<Face> face_;
    float ascender_ = 0.8f;  // per em
    float descender_ = -0.2f;
    float lineHeight_ = 1.2f;
    std::unordered_map<char32_t, float> advances_;  // per em
};

}  // namespace engine
