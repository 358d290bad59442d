#include "platform/sdk/GameAnalyticsSettings.h"

#include <filesystem>

#include "platform/engine/Log.h"
#include "platform/engine/Process.h"
#include "platform/io/AtomicFile.h"

namespace engine::sdk {
namespace {

std::filesystem::path SettingsFile() {
    return Process::Current().DataFolder() / std::string(GameAnalyticsSettings::kFileName);
}

}  // namespace

GameAnalyticsSettings& GameAnalyticsSettings::Current() {
    return Process::Current().State<GameAnalyticsSettings>();
}

GameAnalyticsSettings::GameAnalyticsSettings() {
    const auto text = ReadWholeFile(SettingsFile());
    if (!text) {
        return;
    }
    if (const ReadResult read = ReadRecordText(*text, data_); !read) {
        LogWarning("Analytics settings ignored: " + read.error);
    }
}

bool GameAnalyticsSettings::RemovePlatformAt(std::size_t index) {
    if (index >= data_.Platforms.size()) {
        return false;
    }
    data_.Platforms.erase(data_.Platforms.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

void GameAnalyticsSettings::AddPlatform(GameAnalyticsPlatform platform) {
    data_.Platforms.push_back({platform, {}, {}});
}

bool GameAnalyticsSettings::SetKeys(std::size_t index, std::string gameKey, std::string secretKey) {
    if (index >= data_.Platforms.size()) {
        return false;
    }
    data_.Platforms[index].GameKey = std::move(gameKey);
    data_.Platforms[index].SecretKey = std::move(secretKey);
    return true;
}

bool GameAnalyticsSettings::Save(std::string* error) const {
    const std::filesystem::path file = SettingsFile();
    // The record holds the secret keys in clear, as the SDK reads them: its owner only.
    return WriteFileAtomically(file, WriteRecordText(data_, 2), error, FileAccess::OwnerOnly);
}

}  // namespace engine::sdk
