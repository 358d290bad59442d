/*
 * Defines the ad and remote config enumerations and the name tables that the parsers in
 * EnumParse.h search. Each member needs a row in its table, or its name and number are not found
 * there. ParsePlacementName comes after the tables because it uses one, and a specialization must
 * be declared before its first use.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/io/EnumNames.h"
#include "shared/EnumParse.h"

namespace quillon::shared {

// Ad networks, by their numbers on the wire.
enum class Networks : int32_t {
    ADMOB = 0,
    LEVELPLAY_PRIMARY = 1,
    LEVELPLAY_SECONDARY = 2,
    // The numbers 3 to 9 are unused; EnumFromNumber gives nullopt for them.
    AUTO = 10,
};

enum class PlacementNames : int32_t {
    MainMenu = 0,
    LevelSelection = 1,
    PlayerSelection = 2,
    LoadingScreen = 3,
    PauseScreen = 4,
    LevelComplete = 5,
    LevelFailed = 6,
    ModeSelection = 7,
    AppOpen = 8,
    MediumRectangle = 9,
    Banner = 10,
    FreeCoins = 11,
    RevivePlayer = 12,
    GameplayInterval = 13,
};

// Sources of remote config.
enum class RemoteNetworks : int32_t { BEACON = 0 };

}  // namespace quillon::shared

namespace engine {

template <>
struct EnumNames<quillon::shared::Networks> {
    using E = quillon::shared::Networks;
    // The size is written by hand. A row too many does not compile, but a row too few leaves an
    // entry with value 0 and an empty name.
    static constexpr std::array<std::pair<E, std::string_view>, 4> names{{
        {E::ADMOB, "ADMOB"},
        {E::LEVELPLAY_PRIMARY, "LEVELPLAY_PRIMARY"},
        {E::LEVELPLAY_SECONDARY, "LEVELPLAY_SECONDARY"},
        {E::AUTO, "AUTO"},
    }};
};

template <>
struct EnumNames<quillon::shared::PlacementNames> {
    using E = quillon::shared::PlacementNames;
    static constexpr std::array<std::pair<E, std::string_view>, 14> names{{
        {E::MainMenu, "MainMenu"},
        {E::LevelSelection, "LevelSelection"},
        {E::PlayerSelection, "PlayerSelection"},
        {E::LoadingScreen, "LoadingScreen"},
        {E::PauseScreen, "PauseScreen"},
        {E::LevelComplete, "LevelComplete"},
        {E::LevelFailed, "LevelFailed"},
        {E::ModeSelection, "ModeSelection"},
        {E::AppOpen, "AppOpen"},
        {E::MediumRectangle, "MediumRectangle"},
        {E::Banner, "Banner"},
        {E::FreeCoins, "FreeCoins"},
        {E::RevivePlayer, "RevivePlayer"},
        {E::GameplayInterval, "GameplayInterval"},
    }};
};

template <>
struct EnumNames<quillon::shared::RemoteNetworks> {
    using E = quillon::shared::RemoteNetworks;
    static constexpr std::array<std::pair<E, std::string_view>, 1> names{{{E::BEACON, "BEACON"}}};
};

}  // namespace engine

namespace quillon::shared {

// A placement row's name as the kit's placement list takes it: the exact name, or decimal digits
// taken as the number; any other text is MainMenu.
inline PlacementNames ParsePlacementName(std::string_view text) {
    // "12" gives RevivePlayer and "banner" gives MainMenu, as case counts. "99" gives the value
    // 99, which has no member, so callers must cope with unnamed values.
    return ParseEnumOr(text, PlacementNames::MainMenu);
}

}  // namespace quillon::shared
