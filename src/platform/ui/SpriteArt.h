#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include <glm/vec2.hpp>

namespace engine {

// A sprite's art is vector source in the resources: "UI/Menu/Title" is Art/UI/Menu/Title.svg.

// The sprite's SVG file; empty when the name is refused or no such file exists.
std::filesystem::path SpriteArtPath(std::string_view sprite);

// Whether the sprite has that file.
bool HasSpriteArt(std::string_view sprite);

// The size the SVG's root element declares: its width and height, else its viewBox's; nullopt
// when the text has no root element or neither gives a positive size.
std::optional<glm::vec2> ReadSvgSize(std::string_view svg);

// The sprite's native size from its art ; 0x0 when it has none.
glm::vec2 SpriteNativeSize(std::string_view sprite);

}  // namespace engine
