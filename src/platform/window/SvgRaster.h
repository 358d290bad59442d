#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

// An SVG file rasterised by librsvg, stretched to `pixels`: straight (not premultiplied) RGBA
// rows, top first. nullopt when the file cannot be read or parsed, or the size is empty. Needs no
// display.
struct RgbaImage {
    glm::ivec2 size{0, 0};
    std::vector<uint8_t> pixels;
};
std::optional<RgbaImage> RasteriseSvg(const std::filesystem::path& file, glm::ivec2 pixels);

}  // namespace engine
