/*
 * Runs the ad layer from campaign document to downloaded video against a local backend that counts
 * how often it serves each file. Start hands in a document, which is merged with the stored cache
 * and saved again; a request then prepares one campaign's video, and showing that ad moves the
 * rotation on to the next. A finished download puts the local path in the campaign's VideoURL, so
 * checks on remote addresses must come before the frames that download. RelaunchGame with a second
 * Start tests what the first run left on disk. The checks read the cache text, the video files,
 * the captured log and the serve counts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "mediation/AdWeaveEvents.h"
#include "networks/QuillonAdsFixture.h"
#include "platform/web/WebRequest.h"
#include "support/LoopbackServer.h"

namespace {

using namespace networks_test;
namespace fs = std::filesystem;

class AW_QuillonAdsTest : public QuillonAdsFixture {};

TEST_F(AW_QuillonAdsTest, TheFirstRunWritesTheCacheAndDownloadsEachVideoOnce) {
    CampaignData unnamed = Campaign(4158, "", VideoURL("rodeo.mp4"));
    // An absent name is not the same as an empty one: it has to reach the cache as null.
    unnamed.ProjectName.reset();
    Start({Campaign(4133, "Stampede Valley", VideoURL("stampede.mp4")), unnamed});
    // Compared right after Start, while both VideoURLs are still remote. Once the videos are in,
    // the same fields hold local paths, as the checks further down show, and this text would no
    // longer match.
    EXPECT_EQ(Cache(),
              "{\n"
              "  \"CampaignData\": [\n"
              "    {\n"
              "      \"ProjectId\": 4133,\n"
              "      \"ProjectName\": \"Stampede Valley\",\n"
              "      \"DownloadURL\": \"https://play.google.com/store/apps/details?id=x\",\n"
              "      \"VideoURL\": \"" +
                  VideoURL("stampede.mp4") +
                  "\"\n"
                  "    },\n"
                  "    {\n"
                  "      \"ProjectId\": 4158,\n"
                  "      \"ProjectName\": null,\n"
                  "      \"DownloadURL\": \"https://play.google.com/store/apps/details?id=x\",\n"
                  "      \"VideoURL\": \"" +
                  VideoURL("rodeo.mp4") +
                  "\"\n"
                  "    }\n"
                  "  ]\n"
                  "}");
    ShowEach(2);
    ASSERT_TRUE(RunUntilReady());
    EXPECT_EQ(engine::ReadWholeFile(VideoFile(4133, "stampede.mp4")), "stampede video");
    EXPECT_EQ(engine::ReadWholeFile(VideoFile(4158, "rodeo.mp4")), "rodeo video");
    EXPECT_EQ(ServedSettled("stampede.mp4", 1), 1);
    EXPECT_EQ(ServedSettled("rodeo.mp4", 1), 1);
    const auto cached = quillon::adweave::ReadCampaignCache(Cache());
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->CampaignData[0].VideoURL, VideoFile(4133, "stampede.mp4").string());
    EXPECT_EQ(cached->CampaignData[1].VideoURL, VideoFile(4158, "rodeo.mp4").string());
    EXPECT_TRUE(Captured().Contains(
        "[ADWEAVE] [AdLoaded] : [Spotlight] : Spotlight ad ready for project Id (4133) project "
        "name (Stampede Valley)"));

    // The same document comes in again. Each cached local path ends in the same file name as the
    // remote address, so the merge keeps the path and the serve counts stay at 1.
    RelaunchGame();
    Start({Campaign(4133, "Stampede Valley", VideoURL("stampede.mp4")), unnamed});
    ShowEach(2);
    ASSERT_TRUE(RunUntilReady());
    EXPECT_EQ(ServedSettled("stampede.mp4", 2), 1);  // nothing downloaded after the relaunch
    EXPECT_EQ(Served("rodeo.mp4"), 1);
}

TEST_F(AW_QuillonAdsTest, AnEditedDocumentRemovesAppendsAndDownloadsChangedVideos) {
    Start({Campaign(4133, "Stampede Valley", VideoURL("stampede.mp4")),
           Campaign(4158, "Rodeo Legends", VideoURL("rodeo.mp4")),
           Campaign(4170, "Gone Soon", VideoURL("corral.mp4"))});
    ShowEach(3);
    RelaunchGame();

    // Another folder but the same last segment. The merge compares file names, so stampede.mp4
    // still counts as the video already on disk, and its serve count is still 1 at the end.
    const std::string otherFolder = backend_->BaseURL() + "/elsewhere/stampede.mp4";
    // The document lists 4190, 4158, 4133 and lacks 4170, while the cache holds 4133, 4158, 4170.
    // The result must be 4133, 4158, 4190: cached entries keep their order, the missing one goes
    // and the new one is added at the end.
    Start({Campaign(4190, "Corral", VideoURL("corral.mp4")),
           Campaign(4158, "Renamed", VideoURL("rodeo-v2.mp4"), "market://details?id=rodeo"),
           Campaign(4133, "Stampede Valley", otherFolder)});
    const auto& campaigns = Ads().Campaigns().CampaignData;
    ASSERT_EQ(campaigns.size(), 3u);
    EXPECT_EQ(campaigns[0].ProjectId, 4133);
    EXPECT_EQ(campaigns[0].VideoURL, VideoFile(4133, "stampede.mp4").string());  // kept
    EXPECT_EQ(campaigns[1].ProjectId, 4158);
    // The cached name wins over "Renamed", while DownloadURL follows the document.
    EXPECT_EQ(campaigns[1].ProjectName, "Rodeo Legends");
    EXPECT_EQ(campaigns[1].DownloadURL, "market://details?id=rodeo");
    // rodeo.mp4 became rodeo-v2.mp4. The changed file name makes it a new video, so the remote
    // address replaces the local path and the next request for this campaign downloads it.
    EXPECT_EQ(campaigns[1].VideoURL, VideoURL("rodeo-v2.mp4"));
    EXPECT_EQ(campaigns[2].ProjectId, 4190);  // appended
    EXPECT_EQ(quillon::adweave::ReadCampaignCache(Cache())->CampaignData, campaigns);

    ShowEach(3);
    ASSERT_TRUE(RunUntilReady());
    EXPECT_EQ(engine::ReadWholeFile(VideoFile(4158, "rodeo-v2.mp4")), "rodeo video, second cut");
    EXPECT_EQ(ServedSettled("rodeo-v2.mp4", 1), 1);
    EXPECT_EQ(ServedSettled("corral.mp4", 2), 2);  // once for 4170, once for 4190
    EXPECT_EQ(Served("stampede.mp4"), 1);
    EXPECT_TRUE(fs::exists(VideoFile(4170, "corral.mp4")));  // videos of dropped campaigns stay
}

TEST_F(AW_QuillonAdsTest, RequestsRotateThroughTheCampaignsInListOrder) {
    Start({Campaign(1, "One", VideoURL("stampede.mp4")), Campaign(2, "Two", VideoURL("rodeo.mp4")),
           Campaign(3, "Three", VideoURL("corral.mp4"))});
    std::vector<int> indices;
    // Four rounds over three campaigns: the last one shows the wrap from index 2 back to 0.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(RunUntilReady());
        // Read before ShowAd, because showing the ad leads to the request for the next campaign
        // and with it to a new index.
        indices.push_back(Ads().SpotlightIndex());
        Ads().ShowAd();
    }
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 2, 0}));
}

// On the virtual clock no frame runs while a transfer is in flight: a request can only come while
// a download runs on the real clock.
class AW_QuillonAdsRealClockTest : public QuillonAdsFixture {
protected:
    engine::ProcessOptions Options() const override {
        // Starts from the fixture's options so that the clock is the one setting that differs.
        engine::ProcessOptions options = QuillonAdsFixture::Options();
        options.virtualClock = false;
        return options;
    }
};

TEST_F(AW_QuillonAdsRealClockTest, ASecondRequestWhileADownloadRunsIsRefused) {
    testing_support::LoopbackServer slow;
    // The handler blocks in Hold until the test calls Release, which keeps the transfer in flight
    // for as long as the test needs it.
    slow.Http().Get("/held.mp4", [&slow](const httplib::Request&, httplib::Response& response) {
        slow.Hold();
        response.set_content("held video", "video/mp4");
    });
    slow.Start();
    Start({Campaign(1, "One", slow.BaseURL() + "/held.mp4"),
           Campaign(2, "Two", VideoURL("rodeo.mp4"))});
    // Start alone sets off the first request. Without waiting for the server to hold it, RequestAd
    // could run before the transfer has begun and the refusal would prove nothing.
    ASSERT_TRUE(RunUntil([&] { return slow.Holding() == 1; }));
    Ads().RequestAd(0);
    // Gives a request that was wrongly accepted some frames in which to show itself.
    RunFrames(3);
    EXPECT_TRUE(Captured().Contains("[QUILLONADS] Spotlight ad request already in queue."));
    // Has to come before RunUntilReady: the first download cannot finish while its handler is
    // held.
    slow.Release();
    ASSERT_TRUE(RunUntilReady());
    EXPECT_EQ(Ads().SpotlightIndex(), 0);  // the refused request changed nothing
    EXPECT_EQ(engine::ReadWholeFile(VideoFile(1, "held.mp4")), "held video");
}

// A campaign's URL decides the file name only: whatever it says, the video lands in its folder.
TEST_F(AW_QuillonAdsTest, AVideoNameFromTheAddressCannotLeaveItsFolder) {
    testing_support::LoopbackServer anyPath;
    // Answers whatever path is asked for, so a case cannot pass merely because its odd address got
    // a 404 and wrote nothing.
    anyPath.Http().Get(".*", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("served", "video/mp4");
    });
    anyPath.Start();
    // Each pair is the path in the address and the file name expected on disk. %2F decodes to a
    // slash and %5C to a backslash, and what follows the last separator is the name. %2E%2E
    // decodes to "..", which is no usable name, so it falls back to "video" just as the empty
    // segment does.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/files/../../SaveData.sav", "SaveData.sav"},
        {"/files/..%2F..%2FSaveData.sav", "SaveData.sav"},
        {"/files/..%5C..%5CSaveData.sav", "SaveData.sav"},
        {"/files/%2E%2E", "video"},
        {"/files/", "video"},
    };
    std::vector<CampaignData> campaigns;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Ids start at 1, so case i belongs to campaign i + 1; the check below finds its folder by
        // the same sum.
        campaigns.push_back(
            Campaign(static_cast<int32_t>(i + 1), "Campaign", anyPath.BaseURL() + cases[i].first));
    }
    Start(campaigns);
    ShowEach(static_cast<int>(cases.size()));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].first);
        EXPECT_EQ(engine::ReadWholeFile(VideoFile(static_cast<int32_t>(i + 1), cases[i].second)),
                  "served");
    }
    // Looks for strays. The first component of the relative path decides:
    // quillonads/1/SaveData.sav is passed over, while a SaveData.sav directly in the data folder
    // is reported. That is where "../../" from quillonads/1 would end.
    for (const auto& entry : fs::recursive_directory_iterator(DataFolder())) {
        const fs::path relative = fs::relative(entry.path(), DataFolder());
        if (entry.is_regular_file() && *relative.begin() != "quillonads") {
            EXPECT_TRUE(relative == "CampaignsData.json" || relative == "player.log") << relative;
        }
    }
    // The sweep above cannot see outside the data folder, so one level higher is checked on its
    // own.
    EXPECT_FALSE(fs::exists(DataFolder().parent_path() / "SaveData.sav"));
}

// One download that must fail: file is requested from the backend, and error is a piece of text
// the log line has to contain.
struct FailedDownload {
    const char* name;
    const char* file;
    std::uint64_t fileLimit;  // 0: the default
    const char* error;
};

class FailedDownloadTest : public QuillonAdsFixture,
                           public ::testing::WithParamInterface<FailedDownload> {};

TEST_P(FailedDownloadTest, LeavesNothingAndKeepsTheRemoteAddress) {
    const FailedDownload& c = GetParam();
    // Set before Start, since Start already leads to the first download and the limit must be in
    // force by then.
    engine::WebRequest::SetDefaultBodyLimits(0, c.fileLimit);
    Start({Campaign(7, "Seven", VideoURL(c.file))});
    ASSERT_TRUE(RunUntil([this] { return LinesWith("[QUILLONADS] Download error: ") > 0; }));
    // Exactly one line so far: the failure is reported once and not retried before the next
    // request.
    EXPECT_EQ(LinesWith(c.error), 1u);
    EXPECT_FALSE(Ads().IsSpotlightReady());
    // The campaign's folder must exist and hold no partial file; is_empty throws on a missing
    // folder, which fails the test as well.
    EXPECT_TRUE(fs::is_empty(DataFolder() / "quillonads" / "7"));
    // With the remote address kept, a later request can try the download again instead of trusting
    // a path with no file behind it.
    EXPECT_EQ(Ads().Campaigns().CampaignData[0].VideoURL, VideoURL(c.file));
    Ads().RequestAd(0);  // the in-progress mark is clear: the next request runs
    ASSERT_TRUE(RunUntil([this] { return LinesWith("[QUILLONADS] Download error: ") == 2; }));
    EXPECT_EQ(LinesWith("already in queue"), 0u);
}

// In OverTheCap the body "rodeo video, second cut" has 23 bytes against a limit of 8, so the
// transfer is refused and the message names the limit.
INSTANTIATE_TEST_SUITE_P(Cases, FailedDownloadTest,
                         ::testing::Values(FailedDownload{"Missing", "missing.mp4", 0, "404"},
                                           FailedDownload{"OverTheCap", "rodeo-v2.mp4", 8,
                                                          "8 bytes"}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(AW_QuillonAdsTest, OnlyWebAddressesAreDownloaded) {
    // A real file, so that a layer which copied local paths would succeed and be caught by the
    // checks on VideoFile.
    const fs::path outside = DataFolder() / "outside.txt";
    ASSERT_TRUE(engine::WriteFileAtomically(outside, "not a video"));
    Start({Campaign(1, "File", "file://" + outside.string()),
           Campaign(2, "Local path", outside.string()), Campaign(3, "None", "")});
    for (int request = 0; request < 3; ++request) {
        ASSERT_TRUE(RunUntil([&] {
            // The two messages are added up because either one ends a request without a video.
            // Pass 0 waits for a total of 1, pass 1 for 2 and pass 2 for 3, and the RequestAd
            // after each pass moves on to the next campaign.
            return LinesWith("[QUILLONADS] Download error: ") + LinesWith("has no video address") ==
                   static_cast<std::size_t>(request + 1);
        }));
        Ads().RequestAd(0);
    }
    EXPECT_FALSE(fs::exists(VideoFile(1, "outside.txt")));
    EXPECT_FALSE(fs::exists(VideoFile(2, "outside.txt")));
    EXPECT_FALSE(Ads().IsSpotlightReady());
}

// Text found in the cache file at startup, and whether it must be moved to the ".bad" file.
struct StoredCache {
    const char* name;
    const char* text;
    bool setAside;
};

class StoredCacheTest : public QuillonAdsFixture,
                        public ::testing::WithParamInterface<StoredCache> {};

TEST_P(StoredCacheTest, AnUnreadableCacheIsSetAsideAndRewritten) {
    const StoredCache& c = GetParam();
    // Written before Start, which reads the stored cache and then saves over it.
    ASSERT_TRUE(engine::WriteFileAtomically(CacheFile(), c.text));
    Start({Campaign(5, "Five", VideoURL("rodeo.mp4"))});
    const auto aside = engine::ReadWholeFile(CacheFile().string() + ".bad");
    // The optional is empty when there is no ".bad" file, so this also fails if a readable cache
    // is set aside.
    EXPECT_EQ(aside.has_value(), c.setAside);
    if (c.setAside) {
        EXPECT_EQ(aside, c.text);  // byte for byte
        EXPECT_EQ(LinesWith("[QUILLONADS] Unreadable campaign cache"), 1u);
    }
    quillon::adweave::CampaignDataList expected;
    expected.CampaignData = {Campaign(5, "Five", VideoURL("rodeo.mp4"))};
    // One expectation fits all rows. In DuplicateIds the first entry survives with its name
    // "Five", and the merge fills in the two addresses it lacked from the document.
    EXPECT_EQ(Cache(), quillon::adweave::WriteCampaignCache(expected));
    ASSERT_TRUE(RunUntilReady());
}

// "null" reads as an empty list and repeated ids are reduced to the first, so neither counts as
// unreadable. Broken JSON, a wrong type, a top-level array and an empty file do.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredCacheTest,
    ::testing::Values(StoredCache{"NotJson", "{\"CampaignData\": [", true},
                      StoredCache{"WrongType", "{\"CampaignData\": 5}", true},
                      StoredCache{"AnArray", "[1, 2]", true}, StoredCache{"Empty", "", true},
                      StoredCache{"Null", "null", false},
                      StoredCache{
                          "DuplicateIds",
                          "{\"CampaignData\": [{\"ProjectId\": 5, \"ProjectName\": \"Five\"},"
                          " {\"ProjectId\": 5, \"ProjectName\": \"Again\"}]}",
                          false}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
