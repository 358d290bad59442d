/*
 * Tests the campaign cache as plain text and lists, with no game process or network. Writing and
 * reading must be inverse to each other, including absent fields, and reading also tidies repeated
 * ids and explains bad input. The merge then updates a cached list in place from a remote one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "networks/CampaignDataList.h"

namespace {

using quillon::adweave::CampaignDataList;
using quillon::shared::CampaignData;

// The shared default store link means that a merge result differs in DownloadURL where a case
// names one.
CampaignData Campaign(int32_t id, std::string name, std::string video, std::string store = "s") {
    return CampaignData{id, std::move(name), std::move(store), std::move(video)};
}

TEST(CampaignCacheTest, ReadsBackWhatItWrites) {
    CampaignDataList list;
    // Quotes and non-ASCII letters test the escaping; the second campaign tests that absent fields
    // are written as null and come back absent, not as empty strings.
    list.CampaignData = {Campaign(1, "Ünïcode \"q\"", "/data/quillonads/1/a.mp4"),
                         CampaignData{2, std::nullopt, std::nullopt, std::nullopt}};
    const std::string text = quillon::adweave::WriteCampaignCache(list);
    EXPECT_EQ(quillon::adweave::ReadCampaignCache(text), list);
    EXPECT_NE(text.find("\"VideoURL\": null"), std::string::npos);
    EXPECT_EQ(quillon::adweave::WriteCampaignCache(CampaignDataList{}),
              "{\n  \"CampaignData\": []\n}");
}

TEST(CampaignCacheTest, NullIsAnEmptyListAndDuplicateIdsKeepTheFirst) {
    EXPECT_EQ(quillon::adweave::ReadCampaignCache("null"), CampaignDataList{});
    // The key is in lower case on purpose: it must still be matched to CampaignData. Of the ids 3,
    // 4, 3 the last is dropped, leaving two entries in their order.
    const auto read = quillon::adweave::ReadCampaignCache(
        R"({"campaigndata": [{"ProjectId": 3, "ProjectName": "first"},
                             {"ProjectId": 4}, {"ProjectId": 3, "ProjectName": "second"}]})");
    ASSERT_TRUE(read);
    ASSERT_EQ(read->CampaignData.size(), 2u);
    EXPECT_EQ(read->CampaignData[0].ProjectName, "first");
    EXPECT_EQ(read->CampaignData[1].ProjectId, 4);
    std::string error;
    EXPECT_FALSE(
        quillon::adweave::ReadCampaignCache(R"({"CampaignData": [{"ProjectId": "x"}]})", &error));
    // The message gives the path to the faulty value, with the index counted from 0, and the range
    // of a 32-bit integer.
    EXPECT_EQ(error,
              "CampaignData[0].ProjectId: expected an integer from -2147483648 to 2147483647");
}

TEST(CampaignMergeTest, KeepsCachedOrderAndLocalVideosAndFollowsTheDocument) {
    std::vector<CampaignData> cached = {
        Campaign(1, "One", "/data/quillonads/1/one.mp4"),
        Campaign(2, "Two", "/data/quillonads/2/two.mp4"),
        Campaign(3, "Three", "/data/quillonads/3/three.mp4"),
    };
    // Id 2 is missing here and must disappear. Id 9 comes twice and is added once, from its first
    // entry. Id 3 stands before id 1, yet the cached order 1, 3 holds.
    const std::vector<CampaignData> remote = {
        Campaign(9, "New", "http://h/new.mp4"),
        Campaign(3, "Three renamed", "http://other-host/folder/three.mp4", "store-3"),
        Campaign(1, "One", "http://h/one-v2.mp4"),
        Campaign(9, "New again", "http://h/again.mp4"),
    };
    quillon::adweave::MergeRemoteCampaigns(cached, remote);
    const std::vector<CampaignData> expected = {
        Campaign(1, "One", "http://h/one-v2.mp4"),  // new file name: new video
        Campaign(3, "Three", "/data/quillonads/3/three.mp4", "store-3"),  // same file name
        Campaign(9, "New", "http://h/new.mp4"),  // appended, first of its id
    };
    EXPECT_EQ(cached, expected);
}

}  // namespace
