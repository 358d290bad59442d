#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

#include <glm/vec2.hpp>

namespace engine {

// The sprites' art as OpenGL textures, rasterised on first use at the pixel size the view takes on
// screen and kept per sprite and size. A sprite without art (or whose art fails to rasterise) is
// logged once ("No art for sprite {0}") and has no texture. Needs the window's OpenGL context.
class SpriteTextures {
public:
    SpriteTextures() = default;
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    // The texture for ImGui; nullptr when the sprite has no art.
    void* Find(const std::string& sprite, glm::ivec2 pixels);

private:
    using Key = std::pair<std::string, std::pair<int, int>>;

    uint32_t Rasterise(const std::string& sprite, glm::ivec2 pixels);

    std::map<Key, uint32_t> textures_;  // 0: no art at that size
    std::set<std::string> logged_;
};

}  // namespace engine
