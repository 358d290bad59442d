#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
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

// The sandbox analytics SDK's settings record: one per process, in memory only. It starts empty
// and holds the keys the running process gives it; nothing of it is stored, so a run never sees
// the keys of an earlier one.
class GameAnalyticsSettings {
public:
    // The current process's record.
    static GameAnalyticsSettings& Current();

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

private:
    GameAnalyticsSettingsData data_;
};

}  // namespace engine::sdk
