#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Writes RGBA pixels, top row first, as a PNG (libpng), atomically; the problem, or empty.
std::string WritePng(const std::string& file, int width, int height,
                     const std::vector<uint8_t>& rgba);

}  // namespace engine
