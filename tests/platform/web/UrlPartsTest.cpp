/*
 * Checks how a URL is reduced to its origin of scheme, host and port, which drops the path and
 * query.
 */
#include "platform/web/UrlParts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using engine::OriginOf;
using engine::UrlOrigin;

// An empty origin means the URL has none. url is a std::string so that a row can hold a NUL
// character.
struct OriginCase {
    const char* name;
    std::string url;
    std::optional<UrlOrigin> origin;
};

class OriginOfTest : public ::testing::TestWithParam<OriginCase> {};

TEST_P(OriginOfTest, IsSchemeHostAndPortInLowerCase) {
    EXPECT_EQ(OriginOf(GetParam().url), GetParam().origin);
}

// A missing port is filled in from the scheme, 443 for https and 80 for http. The NUL row passes
// its length, 18 + 1 + 17 = 36, because a plain literal would end at the NUL and never test the
// rest.
INSTANTIATE_TEST_SUITE_P(
    Cases, OriginOfTest,
    ::testing::Values(
        OriginCase{"DefaultPort", "https://cdn.example/v/clip.mp4",
                   UrlOrigin{"https", "cdn.example", "443"}},
        OriginCase{"NamedPort", "http://127.0.0.1:8470/files?x=1",
                   UrlOrigin{"http", "127.0.0.1", "8470"}},
        OriginCase{"LowerCased", "HTTP://LocalHost/Echo", UrlOrigin{"http", "localhost", "80"}},
        OriginCase{"ReadUpToNul", std::string("http://a.example/x\0https://b.example", 36),
                   UrlOrigin{"http", "a.example", "80"}},
        OriginCase{"UnsupportedScheme", "nosuchscheme://host/x", std::nullopt},
        OriginCase{"NoHost", "mailto:rider@example.com", std::nullopt},
        OriginCase{"Relative", "/echo", std::nullopt}, OriginCase{"Empty", "", std::nullopt}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
