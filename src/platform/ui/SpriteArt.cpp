/*
 * Finds a sprite's SVG file and reads its size from the text of the root tag, without an XML
 * parser. SpriteNativeSize takes the path from SpriteArtPath, loads the file and hands its text to
 * ReadSvgSize. A failure at any of these steps ends in 0x0.
 */
#include "platform/ui/SpriteArt.h"

#include <regex>
#include <string>
#include <system_error>

#include "platform/engine/Process.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/ResourceFolder.h"

namespace engine {

namespace {

// The root element's attribute `name` as a number of pixels ("48", "48px"); nullopt otherwise.
std::optional<float> Length(const std::string& root, const std::string& name) {
    // The whitespace before the name keeps "stroke-width" from matching "width". Other units, such
    // as "100%", do not match, which sends the caller to the viewBox.
    const std::regex pattern("\\s" + name + "\\s*=\\s*[\"']\\s*([0-9.]+)(px)?\\s*[\"']");
    std::smatch match;
    if (!std::regex_search(root, match, pattern)) {
        return std::nullopt;
    }
    return std::stof(match[1].str());
}

std::optional<glm::vec2> ViewBoxSize(const std::string& root) {
    // The first two numbers are the origin and may be negative; only the last two are captured.
    static const std::regex pattern(
        "\\sviewBox\\s*=\\s*[\"']\\s*[-0-9.]+[\\s,]+[-0-9.]+[\\s,]+([0-9.]+)[\\s,]+([0-9.]+)\\s*["
        "\"']");
    std::smatch match;
    if (!std::regex_search(root, match, pattern)) {
        return std::nullopt;
    }
    return glm::vec2(std::stof(match[1].str()), std::stof(match[2].str()));
}

}  // namespace

std::filesystem::path SpriteArtPath(std::string_view sprite) {
    if (sprite.empty()) {
        return {};
    }
    std::filesystem::path file =
        Process::Current().Resources().FilePath("Art/" + std::string(sprite), ".svg");
    std::error_code error;
    return !file.empty() && std::filesystem::is_regular_file(file, error) ? file
                                                                          : std::filesystem::path{};
}

bool HasSpriteArt(std::string_view sprite) {
    return !SpriteArtPath(sprite).empty();
}

std::optional<glm::vec2> ReadSvgSize(std::string_view svg) {
    const size_t start = svg.find("<svg");
    const size_t end = start == std::string_view::npos ? start : svg.find('>', start);
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    // Cutting at the tag's end keeps the width of a child element from being read as the root's.
    const std::string root(svg.substr(start, end - start));
    const auto width = Length(root, "width");
    const auto height = Length(root, "height");
    // One missing side discards the other: width "48px", height "100%" and viewBox "0 0 64 32"
    // give 64x32.
    std::optional<glm::vec2> size =
        width && height ? glm::vec2(*width, *height) : ViewBoxSize(root);
    if (!size || size->x <= 0 || size->y <= 0) {
        return std::nullopt;
    }
    return size;
}

glm::vec2 SpriteNativeSize(std::string_view sprite) {
    const auto file = SpriteArtPath(sprite);
    const auto text = file.empty() ? std::nullopt : ReadWholeFile(file);
    return text ? ReadSvgSize(*text).value_or(glm::vec2(0.0f)) : glm::vec2(0.0f);
}

}  // namespace engine
