#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/io/Record.h"
#include "shared/ProjectRecords.h"

namespace quillon::adweave {

// The cross-promotion campaigns, as the cache file "CampaignsData.json" keeps them.
struct CampaignDataList {
    std::vector<shared::CampaignData> CampaignData;

    bool operator==(const CampaignDataList&) const = default;
    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("CampaignData", &CampaignDataList::CampaignData));
    }
};

// The campaigns with each ProjectId once: the first of each stays, in order.
std::vector<shared::CampaignData> WithoutDuplicateIds(std::vector<shared::CampaignData> campaigns);

// The cache text read as a list: null reads as an empty list, and duplicate ids keep the first.
// Nullopt, with *error (when given) set, when it does not read.
std::optional<CampaignDataList> ReadCampaignCache(std::string_view text,
                                                  std::string* error = nullptr);

// The cache text: indented by two spaces, every campaign with its four keys in order, absent
// texts as null.
std::string WriteCampaignCache(const CampaignDataList& list);

// Merges the project's campaigns into the cached ones: a kept campaign takes the remote video
// address when its file name changed and the remote store link when it differs, and keeps its
// name; new campaigns are appended in remote order; campaigns the project no longer lists go.
void MergeRemoteCampaigns(std::vector<shared::CampaignData>& cached,
                          const std::vector<shared::CampaignData>& remote);

}  // namespace quillon::adweave
