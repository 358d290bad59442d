#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "shared/ProjectRecords.h"

namespace quillon::adweave {

// Where cross-promotion files live and which addresses they may come from.
namespace campaign_files {

inline constexpr const char* kVideoFolder = "quillonads";
// The name a video is kept under when its address yields no safe one.
inline constexpr const char* kFallbackVideoName = "video";

// The last segment of the address's decoded path (or of an absolute local path), reduced to one
// safe file name: no separator, not "." or "..", no control character, not empty and at most
// 200 bytes; kFallbackVideoName otherwise. Nullopt when the text is neither an absolute URL nor
// an absolute path.
std::optional<std::string> VideoFileName(std::string_view address);

// dataFolder / "quillonads" / ProjectId / VideoFileName(VideoURL); nullopt without a usable
// address.
std::optional<std::filesystem::path> VideoPath(const std::filesystem::path& dataFolder,
                                               const shared::CampaignData& campaign);

// An http or https URL: what a video is downloaded from.
bool IsWebAddress(const std::optional<std::string>& address);
// A web address or a store link (itms-apps, market, amzn): what the play button may open.
bool IsStoreLink(const std::optional<std::string>& address);

}  // namespace campaign_files

}  // namespace quillon::adweave
