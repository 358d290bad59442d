/*
 * Starts the whole mediation layer with one campaign and checks that the campaign gets as far as
 * the cross-promotion. The evidence is indirect: the test reads back the cache file in the data
 * folder and looks for the log line of a failed download.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mediation/MediationFixture.h"
#include "networks/CampaignDataList.h"
#include "networks/RegisterSandboxNetworks.h"
#include "platform/io/AtomicFile.h"
#include "platform/sdk/SandboxAds.h"
#include "support/InOrder.h"

namespace {

using namespace mediation_test;
using quillon::shared::CampaignData;
using testing_support::HasLine;
using testing_support::LineMatch;

class QuillonAdsStartupTest : public MediationFixture {
protected:
    void SetUp() override {
        MediationFixture::SetUp();
        quillon::adweave::RegisterSandboxNetworks();
        // Set before the layer starts, so that the start-up ad leaves by itself and the network
        // pass can follow within the test's ten seconds.
        engine::sdk::AdsConfig().admob.show.closeAfter = 1;
    }
};

// The network pass attaches the cross-promotion, which takes the document's campaigns.
TEST_F(QuillonAdsStartupTest, TheNetworkPassStartsTheCrossPromotionWithTheDocumentsCampaigns) {
    const CampaignData campaign{4133, "Stampede Valley", "market://details?id=sv",
                                "http://127.0.0.1:1/files/sv.mp4"};
    AdWeave::Instance()->Initialize(
        quillon::shared::ProjectConfig{false, true, true, true},
        std::vector<AdConfig>{MediationDoubles::GoogleConfig("[0,1,2]")},
        std::vector<CampaignData>{campaign});
    Advance(10);
    // A missing file is read as empty text, so it shows up at the assertion below.
    const auto cached = quillon::adweave::ReadCampaignCache(
        engine::ReadWholeFile(DataFolder() / "CampaignsData.json").value_or(""));
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->CampaignData, std::vector<CampaignData>{campaign});
    // The first request ran: nothing listens on port 1.
    EXPECT_TRUE(HasLine(Captured(), "[QUILLONADS] Download error: ", LineMatch::Prefix));
}

}  // namespace
