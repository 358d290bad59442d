/*
 * Tests the pure rules that turn a campaign's address into a file name and decide which links may
 * be used. VideoFileName decodes the last segment and gives a name, the fallback name or nothing
 * at all. IsWebAddress and IsStoreLink judge an address by its scheme. None of this touches the
 * disk or the network.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "networks/CampaignFiles.h"

namespace {

using namespace quillon::adweave::campaign_files;

struct NameCase {
    const char* name;
    const char* address;
    // nullopt means that the address is refused, which is not the same as getting the fallback
    // name.
    std::optional<std::string> fileName;
};

class VideoFileNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(VideoFileNameTest, IsOneSafeName) {
    EXPECT_EQ(VideoFileName(GetParam().address), GetParam().fileName);
}

// A plain TEST can share this suite name, because the parameterized cases are registered under
// "Cases/VideoFileNameTest".
TEST(VideoFileNameTest, ANameTooLongForTheDownloadFallsBack) {
    // 200 characters is the longest name kept. At 201 the whole name is replaced by the fallback,
    // not cut short.
    EXPECT_EQ(VideoFileName("http://h/" + std::string(200, 'a')), std::string(200, 'a'));
    EXPECT_EQ(VideoFileName("http://h/" + std::string(201, 'a')), kFallbackVideoName);
}

// The fallback is for an address that is well formed but yields no usable name, such as a bare
// host or "..". A control character after decoding (%01), a relative path or an empty address
// gives nullopt. Decoding comes before the split at separators, so ..%2F..%2FSaveData.sav ends as
// SaveData.sav.
INSTANTIATE_TEST_SUITE_P(
    Cases, VideoFileNameTest,
    ::testing::Values(
        NameCase{"LastSegment", "http://127.0.0.1:8470/files/stampede-valley-15s.mp4",
                 "stampede-valley-15s.mp4"},
        NameCase{"QueryExcluded", "https://cdn.example/v/clip.mp4?token=1#t", "clip.mp4"},
        NameCase{"Decoded", "https://cdn.example/v/my%20clip.mp4", "my clip.mp4"},
        NameCase{"LocalPath", "/data/quillonads/4133/clip.mp4", "clip.mp4"},
        NameCase{"DotSegments", "http://h/files/../../SaveData.sav", "SaveData.sav"},
        NameCase{"EncodedSlashes", "http://h/files/..%2F..%2FSaveData.sav", "SaveData.sav"},
        NameCase{"EncodedBackslashes", "http://h/files/..%5C..%5CSaveData.sav", "SaveData.sav"},
        NameCase{"EncodedDots", "http://h/files/%2E%2E", kFallbackVideoName},
        NameCase{"NoName", "http://h/files/", kFallbackVideoName},
        NameCase{"Root", "http://h", kFallbackVideoName},
        NameCase{"ControlCharacter", "http://h/a%01b.mp4", std::nullopt},
        NameCase{"Relative", "files/clip.mp4", std::nullopt}, NameCase{"Empty", "", std::nullopt}),
    [](const auto& row) { return std::string(row.param.name); });

// One address with the answer expected from each check: web from IsWebAddress, store from
// IsStoreLink.
struct LinkCase {
    const char* name;
    const char* address;
    bool web;
    bool store;
};

class CampaignLinkTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(CampaignLinkTest, AcceptsOnlyItsSchemes) {
    EXPECT_EQ(IsWebAddress(std::string(GetParam().address)), GetParam().web);
    EXPECT_EQ(IsStoreLink(std::string(GetParam().address)), GetParam().store);
}

// Http and https pass both checks, and the upper-case HTTPS shows that case is ignored. The app
// store schemes pass as store links only. A local path fails both, although VideoFileName takes
// one.
INSTANTIATE_TEST_SUITE_P(
    Cases, CampaignLinkTest,
    ::testing::Values(LinkCase{"Http", "http://127.0.0.1:8470/files/a.mp4", true, true},
                      LinkCase{"Https", "HTTPS://play.google.com/store/apps/details?id=x", true,
                               true},
                      LinkCase{"AppStore", "itms-apps://apps.apple.com/app/id123", false, true},
                      LinkCase{"Market", "market://details?id=com.quillon.game", false, true},
                      LinkCase{"Amazon", "amzn://apps/android?p=com.quillon.game", false, true},
                      LinkCase{"File", "file:///etc/passwd", false, false},
                      LinkCase{"Script", "javascript:alert(1)", false, false},
                      LinkCase{"Ftp", "ftp://h/a.mp4", false, false},
                      LinkCase{"LocalPath", "/data/quillonads/1/a.mp4", false, false},
                      LinkCase{"Empty", "", false, false}),
    [](const auto& row) { return std::string(row.param.name); });

// Both checks take an optional, so a campaign's absent field can be passed without testing it
// first.
TEST(CampaignLinkTest, AnAbsentAddressIsNoLink) {
    EXPECT_FALSE(IsWebAddress(std::nullopt));
    EXPECT_FALSE(IsStoreLink(std::nullopt));
}

}  // namespace
