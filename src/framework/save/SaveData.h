#pragma once

#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/io/Record.h"

namespace quillon::lumen {

// A text field the record carries but never fills: always written as "", ignored when read.
struct UnfilledText {
    bool operator==(const UnfilledText&) const = default;
};

struct PlayerData {
    bool isUnlocked = false;

    PlayerData() = default;
    explicit PlayerData(bool unlocked) : isUnlocked(unlocked) {}

    bool operator==(const PlayerData&) const = default;
    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("isUnlocked", &PlayerData::isUnlocked));
    }
};

// The player's whole progress. One live record per process, SaveData::Instance().
struct SaveData {
    float MusicVolume = 1.0f;
    float SFXVolume = 1.0f;
    int32_t GraphicsQuality = 2;
    int32_t Level = 1;
    int32_t Coins = 0;
    int32_t Gems = 0;
    int32_t Player = 0;
    std::vector<PlayerData> PlayersData;
    int32_t QuillonAdsCounter = 0;
    int32_t QuillonAdsConditionalCounter = 0;
    UnfilledText hashOfSaveData;

    SaveData() = default;
    // The volumes, GraphicsQuality and Player keep their initial values.
    SaveData(int32_t level, int32_t coins, int32_t gems, std::vector<PlayerData> playersData,
             int32_t quillonAdsCounter, int32_t quillonAdsConditionalCounter);

    bool operator==(const SaveData&) const = default;
    static constexpr auto Fields() {
        return std::make_tuple(
            engine::Field("MusicVolume", &SaveData::MusicVolume),
            engine::Field("SFXVolume", &SaveData::SFXVolume),
            engine::Field("GraphicsQuality", &SaveData::GraphicsQuality),
            engine::Field("Level", &SaveData::Level), engine::Field("Coins", &SaveData::Coins),
            engine::Field("Gems", &SaveData::Gems), engine::Field("Player", &SaveData::Player),
            engine::Field("PlayersData", &SaveData::PlayersData),
            engine::Field("QuillonAdsCounter", &SaveData::QuillonAdsCounter),
            engine::Field("QuillonAdsConditionalCounter", &SaveData::QuillonAdsConditionalCounter),
            engine::Field("hashOfSaveData", &SaveData::hashOfSaveData));
    }

    // The live record of the current process; null until set.
    static SaveData* Instance();
    static void SetInstance(std::unique_ptr<SaveData> record);

    // The balance operations act on the live record, whatever instance they are called through,
    // and then save it. A removal that would leave the balance negative, or any change whose
    // result does not fit 32 bits, leaves the balance as it is; the file is written either way.
    static void AddCoins(int32_t coinsAmount);
    static void RemoveCoins(int32_t coinsAmount);
    static void AddGems(int32_t gemsAmount);
    static void RemoveGems(int32_t gemsAmount);

    // A copy of the live record's level, balances, players and counters, the rest at their
    // initial values; a fresh record when there is no live one. Writes nothing.
    static SaveData SaveObjectCreator();
};

}  // namespace quillon::lumen

namespace engine {

template <>
struct ValueConverter<quillon::lumen::UnfilledText> {
    static nlohmann::ordered_json Write(const quillon::lumen::UnfilledText&) { return ""; }
    static bool Read(const nlohmann::ordered_json&, quillon::lumen::UnfilledText&, ReadContext&) {
        return true;
    }
};

}  // namespace engine
