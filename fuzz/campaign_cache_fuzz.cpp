// The campaign cache "CampaignsData.json" as the cross-promotion loads it at start-up: a cache
// that reads is merged with the project's campaigns and written back so that it reads the same
// and writes back identically; one that does not read is set aside byte for byte and replaced by
// the project's campaigns. Either way the next read succeeds, with each ProjectId once.
#include <set>
#include <vector>

#include "FuzzSupport.h"
#include "mediation/AWSettingsHelper.h"
#include "networks/AW_QuillonAds.h"
#include "networks/CampaignDataList.h"
#include "platform/engine/GameObject.h"
#include "platform/io/AtomicFile.h"

namespace {

namespace fs = std::filesystem;
using quillon::adweave::CampaignDataList;
using quillon::shared::CampaignData;

const std::vector<CampaignData>& Remote() {
    static const std::vector<CampaignData> remote = {
        {2, "Two", "market://details?id=two", "http://127.0.0.1:1/files/two.mp4"},
        {1, "One", "https://play.google.com/store/apps/details?id=one", "http://h/one.mp4"},
        {9, std::nullopt, std::nullopt, std::nullopt},
    };
    return remote;
}

// The cache file as the next start reads it.
CampaignDataList ReadBack(const fs::path& file) {
    const auto text = engine::ReadWholeFile(file);
    fuzz::Check(text.has_value(), "the cache is written");
    const auto list = quillon::adweave::ReadCampaignCache(*text);
    fuzz::Check(list.has_value(), "the written cache reads");
    fuzz::Check(quillon::adweave::WriteCampaignCache(*list) == *text,
                "the written cache writes back identically");
    std::set<int32_t> ids;
    for (const CampaignData& campaign : list->CampaignData) {
        fuzz::Check(ids.insert(campaign.ProjectId).second, "each ProjectId is cached once");
    }
    return *list;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::QuietProcess process;
    static engine::Component& host =
        engine::GameObject::Create("AdWeave").AddComponent<engine::Component>();
    const fs::path file = process.DataFolder() / quillon::adweave::AW_QuillonAds::dataFileName;
    const fs::path aside = file.string() + ".bad";
    fuzz::Remove(aside);
    const std::string_view bytes = fuzz::Text(data, size);
    fuzz::WriteInput(file, bytes);

    const auto stored = quillon::adweave::ReadCampaignCache(bytes);
    if (stored) {
        const std::string written = quillon::adweave::WriteCampaignCache(*stored);
        fuzz::Check(quillon::adweave::ReadCampaignCache(written) == stored,
                    "a cache that reads reads the same after a write");
    }
    quillon::adweave::AWSettingsHelper::SetCampaigns(Remote());
    quillon::adweave::AW_QuillonAds ads(host);
    ads.Initialize();

    const CampaignDataList cached = ReadBack(file);
    fuzz::Check(cached == ads.Campaigns(), "the file holds the live campaigns");
    if (stored) {
        std::vector<CampaignData> merged = stored->CampaignData;
        quillon::adweave::MergeRemoteCampaigns(merged, Remote());
        fuzz::Check(cached.CampaignData == merged, "a cache that reads is merged");
        fuzz::Check(!fs::exists(aside), "a cache that reads stays in place");
    } else {
        fuzz::Check(engine::ReadWholeFile(aside) == bytes,
                    "an unreadable cache is set aside byte for byte");
        fuzz::Check(cached.CampaignData == Remote(), "an unreadable cache counts as empty");
    }
    return 0;
}
