/*
 * Edits the process's in-memory list of analytics keys, where entries are addressed by position
 * and a bad index changes nothing.
 */
#include "platform/sdk/GameAnalyticsSettings.h"

#include "platform/engine/Process.h"

namespace engine::sdk {

GameAnalyticsSettings& GameAnalyticsSettings::Current() {
    return Process::Current().State<GameAnalyticsSettings>();
}

bool GameAnalyticsSettings::RemovePlatformAt(std::size_t index) {
    if (index >= data_.Platforms.size()) {
        return false;
    }
    // Later entries move down: after removing index 0, the former index 1 is 0.
    data_.Platforms.erase(data_.Platforms.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

// Appends without looking for duplicates; the keys stay empty until SetKeys fills them.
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

}  // namespace engine::sdk
