#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Writes RGBA pixels, top row first, as a PNG (libpng), atomically; the problem, or empty.
std::string WritePng(const std::string& file, int width, int height,
                     const std::vector<uint8_t>& rgba);

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // top row first
};

// Reads a PNG as RGBA pixels (libpng); nothing, with the problem in `error`, when it cannot.
std::optional<RgbaImage> ReadPng(const std::string& file, std::string& error);

}  // namespace engine
