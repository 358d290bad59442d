#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "networks/QuillonAdsFixture.h"
#include "support/KilledWriter.h"

namespace {

using namespace networks_test;
namespace fs = std::filesystem;

class QuillonAdsCrashTest : public QuillonAdsFixture {
protected:
    // Campaigns 1..count, each named after its id: a list pieced together from two saves shows.
    static std::vector<CampaignData> CampaignsUpTo(int count) {
        std::vector<CampaignData> campaigns;
        for (int id = 1; id <= count; ++id) {
            campaigns.push_back(Campaign(id, "Campaign " + std::to_string(id),
                                         "http://127.0.0.1:1/video" + std::to_string(id) + ".mp4"));
        }
        return campaigns;
    }

    // The cache as a relaunch reads it; an empty list when there is none.
    std::vector<CampaignData> CachedAfterRelaunch() {
        Relaunch();
        if (!fs::exists(CacheFile())) {
            return {};
        }
        const auto list = quillon::adweave::ReadCampaignCache(Cache());
        EXPECT_TRUE(list) << Cache();
        return list ? list->CampaignData : std::vector<CampaignData>{};
    }
};

TEST_F(QuillonAdsCrashTest, KilledWhileSavingTheCacheLeavesThePreviousOrTheNewFile) {
    int last = 0;
    testing_support::RunKilledWriters(
        150, 3000,
        [&] {
            const auto cached = quillon::adweave::ReadCampaignCache(Cache());
            const int next = cached ? static_cast<int>(cached->CampaignData.size()) + 1 : 1;
            Start(CampaignsUpTo(next));  // merges one more campaign in and saves
        },
        [&](int) {
            const std::vector<CampaignData> cached = CachedAfterRelaunch();
            ASSERT_FALSE(fs::exists(CacheFile().string() + ".bad"));
            ASSERT_GE(static_cast<int>(cached.size()), last);
            ASSERT_EQ(cached, CampaignsUpTo(static_cast<int>(cached.size())));
            last = static_cast<int>(cached.size());
        });
    EXPECT_GT(last, 0);  // the children did save
}

TEST_F(QuillonAdsCrashTest, KilledWhileDownloadingAVideoLeavesNoVideoOrAWholeOne) {
    const std::string big(1024 * 1024, 'v');
    ASSERT_TRUE(engine::WriteFileAtomically(BackendFile("big.mp4"), big));
    const fs::path video = VideoFile(1, "big.mp4");
    const auto leftovers = [&] {
        int count = 0;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(video.parent_path(), ec)) {
            count += entry.path().filename().string().starts_with(".big.mp4.part-") ? 1 : 0;
        }
        return count;
    };
    int whole = 0;
    int cut = 0;
    testing_support::RunKilledWriters(
        60, 400000,
        [&] {
            fs::remove(CacheFile());
            fs::remove(video);
            Start({Campaign(1, "Big", VideoURL("big.mp4"))});
            RunUntilReady();
        },
        [&](int) {
            const std::vector<CampaignData> cached = CachedAfterRelaunch();
            ASSERT_FALSE(fs::exists(CacheFile().string() + ".bad"));
            cut += leftovers() > 0 ? 1 : 0;
            if (fs::exists(video)) {
                ASSERT_EQ(engine::ReadWholeFile(video), big);
                ++whole;
            } else {
                ASSERT_TRUE(cached.empty() || cached[0].VideoURL == VideoURL("big.mp4"));
            }
        });
    EXPECT_GT(whole, 0);  // some children got to the end of a download
    EXPECT_GT(cut, 0);    // and some were killed in the middle of one

    // The next download removes what the killed ones left and completes.
    fs::remove(CacheFile());
    fs::remove(video);
    Start({Campaign(1, "Big", VideoURL("big.mp4"))});
    ASSERT_TRUE(RunUntilReady());
    EXPECT_EQ(engine::ReadWholeFile(video), big);
    EXPECT_EQ(leftovers(), 0);
}

}  // namespace
