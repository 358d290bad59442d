/*
 * Backs the shared helpers: prefixed logging, error-word checks on reply text, store links, bundle
 * id checks and sync lookups. Logging and OpenAppURL read the settings object kept in the current
 * process's state, so a change there takes effect on the next call. Sync lookups keep nothing in
 * memory: each one reads the project meta file again and searches its lists.
 */
#include "shared/SharedUtils.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <vector>

#include <fmt/format.h>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Process.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/Record.h"
#include "platform/io/Text.h"
#include "platform/web/WebRequest.h"
#include "shared/ProjectMeta.h"

namespace quillon::shared {

namespace {

// Indexed by the number of MessageSource, so the order must stay LUM, AW, QUILLONADS.
constexpr std::array<std::string_view, 3> kPrefixes{"[LUMEN] ", "[ADWEAVE] ", "[QUILLONADS] "};

std::string_view PrefixOf(SharedUtils::MessageSource source) {
    auto index = static_cast<int32_t>(source);
    // A source number outside the table gives no prefix, and the message is still written.
    return index >= 0 && index < static_cast<int32_t>(kPrefixes.size()) ? kPrefixes[index] : "";
}

void WriteInfo(std::string_view product, std::string_view message) {
    if (SharedUtils::Settings().EnableLogs) {
        engine::LogInfo(std::string(product) + std::string(message));
    }
}

constexpr std::array<std::string_view, 4> kErrorWords{"failed", "sorry", "invalid", "mismatch"};

// Bundle words some brands accept besides their lower-case name.
constexpr std::array<std::pair<Brands, std::string_view>, 2> kExtraBundleWords{{
    {Brands::Quillon, "qgames"},
    {Brands::Tillpoint, "tpstudio"},
}};

constexpr std::string_view kChooseBrand = "Please choose correct Brand for this project !";

// Matches substrings after lower-casing, so "Signature Mismatch" counts as an error and so does
// "invalidated". With countFailed false, the word "failed" alone is passed over.
bool HasErrorWord(std::string_view query, bool countFailed) {
    const std::string lower = engine::ToLowerAscii(query);
    return std::ranges::any_of(kErrorWords, [&](std::string_view word) {
        return (countFailed || word != "failed") && lower.find(word) != std::string::npos;
    });
}

bool HasBundleWord(std::string_view bundleId, Brands brand) {
    // Only the brand name is lower-cased, not the bundle id, so "com.tillpoint.game" matches and
    // "com.TillPoint.game" does not. The word may stand anywhere in the id.
    if (bundleId.find(engine::ToLowerAscii(engine::ToString(brand))) != std::string_view::npos) {
        return true;
    }
    return std::ranges::any_of(kExtraBundleWords, [&](const auto& extra) {
        return extra.first == brand && bundleId.find(extra.second) != std::string_view::npos;
    });
}

// Percent-encodes all but the unreserved characters, so the text stays one query value or one
// path segment.
template <class Entry>
bool ListsSync(const std::vector<Entry>& entries, std::string_view syncType,
               std::string_view platform) {
    // Both texts must match exactly, including letter case, within the same entry.
    return std::ranges::any_of(entries, [&](const Entry& entry) {
        return entry.SyncType == syncType && entry.Platform == platform;
    });
}

}  // namespace

SharedSettings& SharedUtils::Settings() {
    return engine::Process::Current().State<SharedSettings>();
}

void SharedUtils::Log(std::string_view message, MessageSource source, MessageTypes type) {
    // Errors pass even with logs disabled; the other types stop here before the line is built.
    if (type != MessageTypes::Error && !Settings().EnableLogs) {
        return;
    }
    std::string line = std::string(PrefixOf(source)) + std::string(message);
    switch (type) {
        case MessageTypes::Info:
            engine::LogInfo(line);
            break;
        case MessageTypes::Error:
            engine::LogError(line);
            break;
        case MessageTypes::Warning:
            engine::LogWarning(line);
            break;
    }
}

// The three message functions of a product all write at the information level.
void SharedUtils::ShowMessage_AW(std::string_view message) {
    WriteInfo("Tillpoint: ", message);
}
void SharedUtils::ShowWarning_AW(std::string_view message) {
    WriteInfo("Tillpoint: ", message);
}
void SharedUtils::ShowError_AW(std::string_view message) {
    WriteInfo("Tillpoint: ", message);
}
void SharedUtils::ShowMessage_LUM(std::string_view message) {
    WriteInfo("Lumen: ", message);
}
void SharedUtils::ShowWarning_LUM(std::string_view message) {
    WriteInfo("Lumen: ", message);
}
void SharedUtils::ShowError_LUM(std::string_view message) {
    WriteInfo("Lumen: ", message);
}

bool SharedUtils::HasError_AW(std::string_view query) {
    return HasErrorWord(query, true);
}

bool SharedUtils::HasError_LUM(std::string_view query, bool ignore) {
    // With ignore set, "Upload failed" is no error, but "Upload failed: invalid file" still is,
    // because of "invalid".
    return HasErrorWord(query, !ignore);
}

void SharedUtils::OpenAppURL(std::string_view appID) {
    const std::string url = AppStoreURL(Settings().Platform, appID);
    if (!url.empty()) {
        engine::Application::OpenURL(url);
    }
}

std::string SharedUtils::AppStoreURL(Platforms platform, std::string_view appID) {
    // Escaped before joining, so a character such as & in the id cannot start another query
    // parameter.
    const std::string id = engine::EscapeURL(appID);
    switch (platform) {
        case Platforms::Google:
            return "https://play.google.com/store/apps/details?id=" + id;
        case Platforms::Apple:
            return "itms-apps://apps.apple.com/app/id" + id;
        case Platforms::Amazon:
            return "https://www.amazon.com/gp/mas/dl/android?p=" + id;
        case Platforms::UDP:
            break;
    }
    return {};
}

std::pair<bool, std::string> SharedUtils::IsBundleIdValid(
    const std::optional<std::string>& bundleId, Brands brand) {
    if (!IsStringValid(bundleId)) {
        return {false, "Bundle Identifier is empty !"};
    }
    // Needed before the search: an empty name is found in any text, so a brand number without a
    // name would accept every bundle id.
    if (engine::ToString(brand).empty()) {
        return {false, std::string(kChooseBrand)};
    }
    // The message is filled in even on success, so callers must look at the flag first.
    return {HasBundleWord(*bundleId, brand), std::string(kChooseBrand)};
}

std::string SharedUtils::GetSavePath() {
    const std::filesystem::path& assets = engine::Process::Current().AssetsFolder();
    return (assets / "ProjectSettings" / "ProjectMeta.asset").string();
}

std::optional<ProjectMeta> SharedUtils::GetMeta() {
    const std::optional<std::string> text = engine::ReadWholeFile(GetSavePath());
    ProjectMeta meta;
    // A missing file and one that does not read as a record give the same nullopt.
    if (!text || !engine::ReadRecordText(*text, meta)) {
        return std::nullopt;
    }
    return meta;
}

bool SharedUtils::IsSynced(SyncTypes syncType, std::string_view platform, bool isInterstitial) {
    const std::string_view name = engine::ToString(syncType);
    const std::optional<ProjectMeta> meta = GetMeta();
    if (name.empty() || !meta) {
        return false;
    }
    if (isInterstitial) {
        // AdCompleted is optional, and an absent list counts as not synced; CheckList, used for
        // everything else, is searched directly.
        return meta->AdCompleted && ListsSync(*meta->AdCompleted, name, platform);
    }
    return ListsSync(meta->CheckList, name, platform);
}

}  // namespace quillon::shared
