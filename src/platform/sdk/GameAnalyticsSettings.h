#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/io/Record.h"

namespace engine::sdk {

// Build platforms the analytics SDK keeps keys for.
enum class GameAnalyticsPlatform : int32_t { Android = 0, iOS = 1 };

struct GameAnalyticsPlatformKeys {
    GameAnalyticsPlatform Platform = GameAnalyticsPlatform::Android;
    std::string GameKey;
    std::string SecretKey;  // a secret: never logged

    bool operator==(const GameAnalyticsPlatformKeys&) const = default;
    static constexpr auto Fields() {
        using T = GameAnalyticsPlatformKeys;
        return std::make_tuple(Field("Platform", &T::Platform), Field("GameKey", &T::GameKey),
                               Field("SecretKey", &T::SecretKey));
    }
};

struct GameAnalyticsSettingsData {
    std::vector<GameAnalyticsPlatformKeys> Platforms;
    bool UseBuildNumberFromBuildSettings = false;

    bool operator==(const GameAnalyticsSettingsData&) const = default;
    static constexpr auto Fields() {
        using T = GameAnalyticsSettingsData;
        return std::make_tuple(
            Field("Platforms", &T::Platforms),
            Field("UseBuildNumberFromBuildSettings", &T::UseBuildNumberFromBuildSettings));
    }
};

// The sandbox analytics SDK's settings record: one per process, read from the data folder on
// first use and written back there by Save.
class GameAnalyticsSettings {
public:
    static constexpr std::string_view kFileName = "gameanalytics-settings.json";

    // The current process's record.
    static GameAnalyticsSettings& Current();

    GameAnalyticsSettings();

    const GameAnalyticsSettingsData& Data() const { return data_; }
    std::size_t PlatformCount() const { return data_.Platforms.size(); }
    // False for an index outside the list.
    bool RemovePlatformAt(std::size_t index);
    void AddPlatform(GameAnalyticsPlatform platform);
    // Keys of the entry at `index`; false for an index outside the list.
    bool SetKeys(std::size_t index, std::string gameKey, std::string secretKey);
    void SetUseBuildNumberFromBuildSettings(bool use) {
        data_.UseBuildNumberFromBuildSettings = use;
    }

    // Writes the record atomically, readable by its owner only; false with *error on failure.
    bool Save(std::string* error = nullptr) const;

private:
    GameAnalyticsSettingsData data_;
};

}  // namespace engine::sdk
