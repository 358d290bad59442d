#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The parts of an absolute URL that the app looks at.
struct UrlParts {
    std::string scheme;  // lower case
    std::string path;    // percent-decoded, dot segments resolved, query excluded
};

// Parses `url` with libcurl's URL parser, any scheme allowed; nullopt when it is not an absolute
// URL or its path does not decode.
std::optional<UrlParts> ParseURL(std::string_view url);

}  // namespace engine
