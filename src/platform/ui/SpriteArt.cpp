#include "platform/ui/SpriteArt.h"

#include <string>
#include <system_error>

#include "platform/engine/Process.h"
#include "platform/io/ResourceFolder.h"

namespace engine {

std::filesystem::path SpriteArtFile(std::string_view sprite) {
    if (sprite.empty()) {
        return {};
    }
    return Process::Current().Resources().FilePath("Art/" + std::string(sprite), ".svg");
}

bool HasSpriteArt(std::string_view sprite) {
    const std::filesystem::path file = SpriteArtFile(sprite);
    std::error_code error;
    return !file.empty() && std::filesystem::is_regular_file(file, error);
}

}  // namespace engine
