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

// Where a URL's answers come from, in lower case: two URLs of one origin share its headers.
struct UrlOrigin {
    std::string scheme;
    std::string host;
    std::string port;  // the scheme's default when the URL names none

    bool operator==(const UrlOrigin&) const = default;
};

// The origin of an absolute URL of a scheme libcurl supports (read up to a NUL byte, as libcurl
// reads it); nullopt when it does not parse.
std::optional<UrlOrigin> OriginOf(std::string_view url);

}  // namespace engine
