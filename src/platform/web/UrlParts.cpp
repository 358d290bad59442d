/*
 * Splits URLs with libcurl's parser, for callers that want a scheme and decoded path or an origin
 * to compare. Both functions get a handle from Parse() and each piece from Part(), and one missing
 * piece makes the whole answer nullopt. ParseURL() accepts schemes libcurl does not support,
 * OriginOf() does not.
 */
#include "platform/web/UrlParts.h"

#include "platform/io/Text.h"
#include "platform/web/CurlHandles.h"

namespace engine {

namespace {

// `url` parsed with `flags`; null when it does not parse.
UrlHandle Parse(const std::string& url, unsigned int flags) {
    UrlHandle handle(curl_url());
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), flags) != CURLUE_OK) {
        return nullptr;
    }
    return handle;
}

// One part of a parsed URL; nullopt when it has none.
std::optional<std::string> Part(CURLU* handle, CURLUPart part, unsigned int flags = 0) {
    char* raw = nullptr;
    if (curl_url_get(handle, part, &raw, flags) != CURLUE_OK) {
        return std::nullopt;
    }
    // curl_url_get() allocates raw, so CurlText takes it over and the text is copied out before
    // that temporary ends.
    return std::string(CurlText(raw).get());
}

}  // namespace

std::optional<UrlParts> ParseURL(std::string_view url) {
    const std::string text(url);
    // c_str() would end at the NUL and a shorter URL would be parsed, so such text is refused
    // first.
    if (text.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    const UrlHandle handle = Parse(text, CURLU_NON_SUPPORT_SCHEME);
    if (!handle) {
        return std::nullopt;
    }
    auto scheme = Part(handle.get(), CURLUPART_SCHEME);
    auto path = Part(handle.get(), CURLUPART_PATH, CURLU_URLDECODE);
    if (!scheme || !path) {
        return std::nullopt;
    }
    return UrlParts{std::move(*scheme), std::move(*path)};
}

std::optional<UrlOrigin> OriginOf(std::string_view url) {
    const UrlHandle handle = Parse(std::string(url), 0);
    if (!handle) {
        return std::nullopt;
    }
    const auto scheme = Part(handle.get(), CURLUPART_SCHEME);
    const auto host = Part(handle.get(), CURLUPART_HOST);
    // CURLU_DEFAULT_PORT yields 443 for https without a port, which then equals a URL that spells
    // out :443.
    const auto port = Part(handle.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
    if (!scheme || !host || !port) {
        return std::nullopt;
    }
    return UrlOrigin{ToLowerAscii(*scheme), ToLowerAscii(*host), ToLowerAscii(*port)};
}

}  // namespace engine
