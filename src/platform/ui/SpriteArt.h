#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// Where a sprite's art lies in the current process's resources: "UI/Menu/Title" is
// <resources>/Art/UI/Menu/Title.svg. Empty when the name is empty or refused.
std::filesystem::path SpriteArtFile(std::string_view sprite);

// Whether that file is there.
bool HasSpriteArt(std::string_view sprite);

}  // namespace engine
