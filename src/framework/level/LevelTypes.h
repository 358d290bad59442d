/*
 * Holds the data a gameplay scene is laid out with: levels with their targets, spawns, objectives,
 * time and rewards, plus the players and the screen's parts. LevelData ties most of it together
 * and inherits CatchTargets, so a level's remaining counts are read and changed directly on the
 * level. Rewards nest three deep: a level has RewardData rules, each rule has RewardInfo bands,
 * and each band has a MinMax range matched against the share of time left. Types with a Fields()
 * function list their members under string keys for the record code.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "framework/store/CurrencyTypes.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/io/Record.h"

namespace engine {
// Declared only, because the refs below merely name these types; code that uses a member of one
// needs its full definition.
class Image;
class Text;
}  // namespace engine

namespace quillon::lumen {

// How many animals of each kind remain to be caught.
struct CatchTargets {
    int32_t bull = 0;
    int32_t horse = 0;
    int32_t deer = 0;
    int32_t goat = 0;
    int32_t cow = 0;
    int32_t zebra = 0;
    int32_t sheep = 0;
    int32_t pig = 0;
    int32_t stag = 0;

    // Pairs each key with a member. The key is a separate string, so renaming a member leaves the
    // key unchanged, and a new member stays out of the record until it is added here.
    static constexpr auto Fields() {
        using T = CatchTargets;
        return std::make_tuple(engine::Field("bull", &T::bull), engine::Field("horse", &T::horse),
                               engine::Field("deer", &T::deer), engine::Field("goat", &T::goat),
                               engine::Field("cow", &T::cow), engine::Field("zebra", &T::zebra),
                               engine::Field("sheep", &T::sheep), engine::Field("pig", &T::pig),
                               engine::Field("stag", &T::stag));
    }
};

// A band of the time-left percentage, bounds included.
struct MinMax {
    // Lower bound; y is the upper one. RewardForPercent compares them with the percentage cut to a
    // whole number, so a band of 50 to 75 still holds 75.9 but not 76.
    float x = 0;
    float y = 0;

    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("x", &MinMax::x), engine::Field("y", &MinMax::y));
    }
};

// What one band pays. Bands may overlap or leave gaps: RewardForPercent takes the last match and
// gives 0 in a gap.
struct RewardInfo {
    MinMax MinMaxTime;
    int32_t RewardAmount = 0;

    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("MinMaxTime", &RewardInfo::MinMaxTime),
                               engine::Field("RewardAmount", &RewardInfo::RewardAmount));
    }
};

// One reward rule: a currency and the amounts it pays by time left.
struct RewardData {
    CurrencyTypes RewardType = CurrencyTypes::Coins;
    // Order matters where bands overlap: with 0 to 100 paying 10 followed by 80 to 100 paying 50,
    // a result of 90 pays 50; in the reverse order it pays 10.
    std::vector<RewardInfo> RewardConditions;

    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("RewardType", &RewardData::RewardType),
                               engine::Field("RewardConditions", &RewardData::RewardConditions));
    }
};

// Serves for the primary player and the secondary ones alike. The index counts from 0, whereas the
// session's CurrentPlayer, set by the player selection, counts from 1.
struct PlayerSpawn {
    int32_t PlayerIndex = 0;  // into the controller's Players, from 0
    engine::Ref<engine::GameObject> SpawnPoint;
};

struct ItemSpawner {
    engine::Ref<engine::GameObject> Item;
    engine::Ref<engine::GameObject> SpawnPoint;
};

struct ObjectivesInfo {
    std::string Instruction;
    engine::Ref<engine::GameObject> ObjectiveMarker;
    // Check an entry before calling it: an empty std::function throws std::bad_function_call.
    std::vector<std::function<void()>> OnObjectiveComplete;

    bool ShowMarkerInfo() const { return !ObjectiveMarker; }
};

struct GameOverReason {
    std::string Icon;  // sprite path
    std::string Reason;

    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("Icon", &GameOverReason::Icon),
                               engine::Field("Reason", &GameOverReason::Reason));
    }
};

// One playable level as laid out in the scene; the catch targets count down during play.
struct LevelData : CatchTargets {
    std::string LevelName;
    engine::Ref<engine::GameObject> LevelObject;
    std::string LevelBrief;
    PlayerSpawn PrimaryPlayer;
    // Separate from the list below, which may be filled while this is false.
    bool EnableSecondaryPlayers = false;
    std::vector<PlayerSpawn> SecondaryPlayers;
    std::vector<ItemSpawner> Items;
    std::vector<ObjectivesInfo> Objectives;
    bool EnableTimer = true;
    int32_t Minutes = 0;
    int32_t Seconds = 0;
    bool EnableRewards = true;
    std::vector<RewardData> LevelRewards;

    const std::string& GetLevelName() const { return LevelName; }
    // Seconds is not limited to 59: 2 minutes 30 and 1 minute 90 both give 150. With both fields 0
    // the total is 0, for which TimeLeftPercent returns 0 instead of dividing.
    int32_t TotalSeconds() const { return Minutes * 60 + Seconds; }
    bool IsSecondaryPlayersEnabled() const { return EnableSecondaryPlayers; }
    bool IsTimerEnabled() const { return EnableTimer; }
    bool IsRewardsEnabled() const { return EnableRewards; }
};

namespace controllers {

// A player of the gameplay scene; the level controller uses its object.
struct PlayerAttributes {
    // This struct sits in the controllers namespace because the player selection has its own
    // PlayerAttributes, with prices and unlock rules; the two are different types.
    std::string PlayerName;
    engine::Ref<engine::GameObject> PlayerObject;
    engine::Ref<engine::GameObject> PlayerControls;
};

}  // namespace controllers

// The gameplay screen's parts.
struct GamePlayUI {
    engine::Ref<engine::GameObject> PauseScreen;
    engine::Ref<engine::GameObject> LevelBrief;
    engine::Ref<engine::GameObject> LevelComplete;
    engine::Ref<engine::GameObject> LevelFailed;
    engine::Ref<engine::GameObject> GameComplete;
    engine::Ref<engine::GameObject> RewardsPanel;
    std::vector<engine::Ref<engine::Text>> RewardsText;  // one per reward rule
    engine::Ref<engine::GameObject> ReasonPanel;
    engine::Ref<engine::Image> ReasonIcon;
    engine::Ref<engine::Text> ReasonText;
    engine::Ref<engine::GameObject> GameTimer;
    engine::Ref<engine::Text> TimerText;
    engine::Ref<engine::Text> BriefingText;
    engine::Ref<engine::Text> ObjectiveText;
};

}  // namespace quillon::lumen
