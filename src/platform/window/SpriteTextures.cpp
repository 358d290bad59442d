/*
 * Keeps a texture for each sprite name and pixel size, made by Rasterise when Find first misses. A
 * failure is stored as texture 0, so it is not tried again at that size and Find gives a null
 * pointer for it. Textures live until the destructor, which needs the GL context still current.
 */
#include "platform/window/SpriteTextures.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include "platform/engine/Log.h"
#include "platform/ui/SpriteArt.h"
#include "platform/window/SvgRaster.h"

namespace engine {

SpriteTextures::~SpriteTextures() {
    for (const auto& [key, texture] : textures_) {
        if (texture != 0) {
            glDeleteTextures(1, &texture);
        }
    }
}

void* SpriteTextures::Find(const std::string& sprite, glm::ivec2 pixels) {
    // Exact sizes make the key: a view that goes from 64 by 64 to 65 by 64 gets a second texture.
    const Key key{sprite, {pixels.x, pixels.y}};
    auto found = textures_.find(key);
    if (found == textures_.end()) {
        found = textures_.emplace(key, Rasterise(sprite, pixels)).first;
    }
    return reinterpret_cast<void*>(static_cast<intptr_t>(found->second));
}

uint32_t SpriteTextures::Rasterise(const std::string& sprite, glm::ivec2 pixels) {
    const auto file = SpriteArtPath(sprite);
    const auto image = file.empty() ? std::nullopt : RasteriseSvg(file, pixels);
    if (!image) {
        // The insert succeeds just the first time, so failing at another size adds no second
        // warning.
        if (logged_.insert(sprite).second) {
            LogWarning(fmt::format("No art for sprite {0}", sprite));
        }
        return 0;
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->size.x, image->size.y, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image->pixels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

}  // namespace engine
