#pragma once

#include <cstdint>
#include <unordered_map>

#include <glm/vec2.hpp>

#include "platform/render/TextDrawList.h"

namespace engine {

// The glyphs the views' texts use, rasterised by their font face at the laid-out pixel size and
// packed in rows into one OpenGL texture (coverage as alpha over white, tinted per vertex). When
// the texture is full the glyphs that do not fit are left out for the frame, and the next frame
// starts the texture afresh.
class GlyphAtlas {
public:
    struct Glyph {
        glm::vec2 offset{0.0f};  // top-left corner from the pen, pixels
        glm::vec2 size{0.0f};    // zero: nothing to draw (a space, or no room)
        glm::vec2 uvMin{0.0f};
        glm::vec2 uvMax{0.0f};
    };

    GlyphAtlas();
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Starts a frame: empties the texture if the last frame found it full.
    void BeginFrame();
    const Glyph& Find(const GlyphDraw& draw);
    void* Texture() const;

private:
    struct Key {
        FontStyle font;
        float pixelSize;
        char32_t character;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };

    Glyph Add(const GlyphDraw& draw);

    uint32_t texture_ = 0;
    std::unordered_map<Key, Glyph, KeyHash> glyphs_;
    glm::ivec2 cursor_{0, 0};
    int rowHeight_ = 0;
    bool full_ = false;
};

}  // namespace engine
