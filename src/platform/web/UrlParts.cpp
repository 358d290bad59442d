#include "platform/web/UrlParts.h"

#include <memory>

#include <curl/curl.h>

namespace engine {

namespace {

struct UrlDeleter {
    void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};
struct TextDeleter {
    void operator()(char* text) const { curl_free(text); }
};

std::optional<std::string> Part(CURLU* handle, CURLUPart part, unsigned int flags) {
    char* raw = nullptr;
    if (curl_url_get(handle, part, &raw, flags) != CURLUE_OK) {
        return std::nullopt;
    }
    const std::unique_ptr<char, TextDeleter> text(raw);
    return std::string(raw);
}

}  // namespace

std::optional<UrlParts> ParseURL(std::string_view url) {
    const std::unique_ptr<CURLU, UrlDeleter> handle(curl_url());
    const std::string text(url);
    if (!handle || text.find('\0') != std::string::npos ||
        curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) !=
            CURLUE_OK) {
        return std::nullopt;
    }
    auto scheme = Part(handle.get(), CURLUPART_SCHEME, 0);
    auto path = Part(handle.get(), CURLUPART_PATH, CURLU_URLDECODE);
    if (!scheme || !path) {
        return std::nullopt;
    }
    return UrlParts{std::move(*scheme), std::move(*path)};
}

}  // namespace engine
