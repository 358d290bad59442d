/*
 * Derives the local path of a campaign's video from its address and tests addresses against fixed
 * scheme lists. VideoPath takes the file name from VideoFileName, which passes it through
 * SafeName, so the address adds exactly one component to the path. The functions keep no state and
 * do not touch the disk.
 */
#include "networks/CampaignFiles.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/web/UrlParts.h"

namespace quillon::adweave::campaign_files {

namespace {

constexpr std::size_t kLongestName = 200;  // leaves room for the download's temporary name
constexpr std::array<std::string_view, 2> kWebSchemes{"http", "https"};
constexpr std::array<std::string_view, 5> kStoreSchemes{"http", "https", "itms-apps", "market",
                                                        "amzn"};

// Both slashes separate on any platform: "a\b.mp4" gives "b.mp4", and "/a/" leaves an empty name
// and takes the fallback.
std::string SafeName(std::string_view path) {
    const std::size_t separator = path.find_last_of("/\\");
    const std::string_view name =
        separator == std::string_view::npos ? path : path.substr(separator + 1);
    // The cast keeps UTF-8 bytes from comparing as negative where char is signed, which would make
    // them look like control characters.
    const bool hasControl = std::ranges::any_of(
        name, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
    if (name.empty() || name == "." || name == ".." || hasControl || name.size() > kLongestName) {
        return kFallbackVideoName;
    }
    return std::string(name);
}

template <std::size_t N>
bool HasScheme(const std::optional<std::string>& address,
               const std::array<std::string_view, N>& schemes) {
    if (!address) {
        return false;
    }
    const auto parts = engine::ParseURL(*address);
    return parts && std::ranges::find(schemes, parts->scheme) != schemes.end();
}

}  // namespace

std::optional<std::string> VideoFileName(std::string_view address) {
    // A local path skips the URL parser, so a percent sign in it stays literal.
    if (address.starts_with('/')) {
        return SafeName(address);
    }
    const auto parts = engine::ParseURL(address);
    if (!parts) {
        return std::nullopt;
    }
    return SafeName(parts->path);
}

std::optional<std::filesystem::path> VideoPath(const std::filesystem::path& dataFolder,
                                               const shared::CampaignData& campaign) {
    const auto name = campaign.VideoURL ? VideoFileName(*campaign.VideoURL) : std::nullopt;
    if (!name) {
        return std::nullopt;
    }
    // The ProjectId folder keeps campaigns with equal file names, such as the fallback, apart.
    return dataFolder / kVideoFolder / std::to_string(campaign.ProjectId) / *name;
}

bool IsWebAddress(const std::optional<std::string>& address) {
    return HasScheme(address, kWebSchemes);
}

bool IsStoreLink(const std::optional<std::string>& address) {
    return HasScheme(address, kStoreSchemes);
}

}  // namespace quillon::adweave::campaign_files
