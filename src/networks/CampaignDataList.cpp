/*
 * Reads, writes and merges the campaign cache, keeping each ProjectId unique in the list. Reading
 * and merging both pass through WithoutDuplicateIds, while writing stores the list as it is given.
 */
#include "networks/CampaignDataList.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace quillon::adweave {

namespace {

using shared::CampaignData;

template <class Field>
void WriteField(nlohmann::ordered_json& object, const CampaignData& campaign, const Field& field) {
    using Member = std::remove_cvref_t<decltype(campaign.*field.member)>;
    object[std::string(field.name)] = engine::ValueConverter<Member>::Write(campaign.*field.member);
}

// Every field, an absent one as null.
nlohmann::ordered_json WriteWithNulls(const CampaignData& campaign) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    // The fold visits the fields in the order Fields() lists them, and the ordered JSON type keeps
    // that order in the file.
    std::apply([&](const auto&... field) { (WriteField(object, campaign, field), ...); },
               CampaignData::Fields());
    return object;
}

// What follows the last '/' of an address or path.
std::string_view FileNameOf(const std::optional<std::string>& address) {
    // The result is a view into the caller's string and must not outlive it. "videos/intro.mp4"
    // gives "intro.mp4", a text without a slash comes back whole, and an absent address gives an
    // empty view.
    const std::string_view text = address ? std::string_view(*address) : std::string_view();
    const std::size_t slash = text.rfind('/');
    return slash == std::string_view::npos ? text : text.substr(slash + 1);
}

}  // namespace

std::vector<CampaignData> WithoutDuplicateIds(std::vector<CampaignData> campaigns) {
    std::set<int32_t> seen;
    std::erase_if(campaigns, [&](const CampaignData& campaign) {
        // insert reports false for an ID already seen, so the first entry wins: 5, 7, 5 becomes 5,
        // 7.
        return !seen.insert(campaign.ProjectId).second;
    });
    return campaigns;
}

std::optional<CampaignDataList> ReadCampaignCache(std::string_view text, std::string* error) {
    nlohmann::ordered_json json;
    engine::ReadResult result = engine::ParseJsonText(text, json);
    CampaignDataList list;
    // A text of just null is accepted as an empty list, not treated as an error.
    if (result && !json.is_null()) {
        result = engine::ReadRecord(json, list);
    }
    if (!result) {
        if (error != nullptr) {
            *error = result.error;
        }
        return std::nullopt;
    }
    list.CampaignData = WithoutDuplicateIds(std::move(list.CampaignData));
    return list;
}

std::string WriteCampaignCache(const CampaignDataList& list) {
    nlohmann::ordered_json campaigns = nlohmann::ordered_json::array();
    for (const CampaignData& campaign : list.CampaignData) {
        campaigns.push_back(WriteWithNulls(campaign));
    }
    return engine::DumpJson({{"CampaignData", std::move(campaigns)}}, 2);
}

void MergeRemoteCampaigns(std::vector<CampaignData>& cached,
                          const std::vector<CampaignData>& remote) {
    // Positions are stored instead of pointers because push_back below may move the elements.
    std::map<int32_t, std::size_t> indexOf;
    for (std::size_t i = 0; i < cached.size(); ++i) {
        indexOf.emplace(cached[i].ProjectId, i);
    }
    std::set<int32_t> listed;
    for (const CampaignData& incoming : WithoutDuplicateIds(remote)) {
        listed.insert(incoming.ProjectId);
        const auto found = indexOf.find(incoming.ProjectId);
        if (found == indexOf.end()) {
            cached.push_back(incoming);
            continue;
        }
        CampaignData& kept = cached[found->second];
        // The cached VideoURL may be a local path, so only file names are compared. With
        // "quillonads/7/a.mp4" cached, a remote a.mp4 keeps the path, while b.mp4 replaces it and
        // leads to a new download.
        if (FileNameOf(kept.VideoURL) != FileNameOf(incoming.VideoURL)) {
            kept.VideoURL = incoming.VideoURL;
        }
        kept.DownloadURL = incoming.DownloadURL;
    }
    // Runs last because erasing shifts the stored positions. Cached 1, 2, 3 merged with remote 3,
    // 4, 1 gives 1, 3, 4; an empty remote list clears the cache.
    std::erase_if(
        cached, [&](const CampaignData& campaign) { return !listed.contains(campaign.ProjectId); });
}

}  // namespace quillon::adweave
