/*
 * Turns a font, size and character into a place in one shared texture, rasterising it the first
 * time it is asked for. Find looks in the map and, on a miss, has Add upload the bitmap at the
 * cursor, which runs left to right and then down in rows. Room is won back only in BeginFrame, so
 * that must run before a frame's first Find.
 */
#include "platform/window/GlyphAtlas.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <functional>

namespace engine {

namespace {

constexpr int kAtlasSize = 2048;
constexpr int kGap = 1;  // pixels between glyphs, so filtering never reads a neighbour

}  // namespace

size_t GlyphAtlas::KeyHash::operator()(const Key& key) const {
    return std::hash<float>{}(key.pixelSize) ^ (std::hash<char32_t>{}(key.character) << 1) ^
           (static_cast<size_t>(key.font) << 2);
}

GlyphAtlas::GlyphAtlas() {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    texture_ = texture;
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
}

GlyphAtlas::~GlyphAtlas() {
    const GLuint texture = texture_;
    glDeleteTextures(1, &texture);
}

void GlyphAtlas::BeginFrame() {
    // Clearing waits for a new frame because quads already queued in this one still use their
    // texture coordinates.
    if (full_) {
        glyphs_.clear();
        cursor_ = {0, 0};
        rowHeight_ = 0;
        full_ = false;
    }
}

void* GlyphAtlas::Texture() const {
    return reinterpret_cast<void*>(static_cast<intptr_t>(texture_));
}

const GlyphAtlas::Glyph& GlyphAtlas::Find(const GlyphDraw& draw) {
    const Key key{draw.font, draw.pixelSize, draw.character};
    if (const auto known = glyphs_.find(key); known != glyphs_.end()) {
        return known->second;
    }
    static const Glyph kNone;
    const Glyph glyph = Add(draw);
    // Once full_ is set, new glyphs get the empty one for the rest of the frame. It is not stored,
    // so they are tried again after the reset, while glyphs already in the map are still found.
    if (full_) {
        return kNone;
    }
    // Map references survive a rehash, so the result stays good until BeginFrame clears the map.
    return glyphs_.emplace(key, glyph).first->second;
}

GlyphAtlas::Glyph GlyphAtlas::Add(const GlyphDraw& draw) {
    const GlyphBitmap bitmap = FontFace::Of(draw.font).Rasterise(draw.character, draw.pixelSize);
    Glyph glyph;
    glyph.offset = bitmap.offset;
    if (bitmap.width == 0 || bitmap.height == 0) {
        return glyph;
    }
    // With the cursor at (2040, 0), a row 30 high and a glyph 20 wide, 2060 passes 2048, so the
    // glyph goes to (0, 31).
    if (cursor_.x + bitmap.width > kAtlasSize) {
        cursor_ = {0, cursor_.y + rowHeight_ + kGap};
        rowHeight_ = 0;
    }
    if (bitmap.width > kAtlasSize || cursor_.y + bitmap.height > kAtlasSize) {
        full_ = true;
        return glyph;
    }
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Rows are tightly packed single bytes; at the default alignment of 4 a glyph 13 wide would be
    // read as 16 bytes a row and come out slanted.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, cursor_.x, cursor_.y, bitmap.width, bitmap.height, GL_RED,
                    GL_UNSIGNED_BYTE, bitmap.coverage.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const glm::vec2 size{static_cast<float>(bitmap.width), static_cast<float>(bitmap.height)};
    const glm::vec2 corner{static_cast<float>(cursor_.x), static_cast<float>(cursor_.y)};
    glyph.size = size;
    glyph.uvMin = corner / static_cast<float>(kAtlasSize);
    glyph.uvMax = (corner + size) / static_cast<float>(kAtlasSize);
    cursor_.x += bitmap.width + kGap;
    rowHeight_ = std::max(rowHeight_, bitmap.height);
    return glyph;
}

}  // namespace engine
