/*
 * Defines the scenes, game modes and game states that the session and scene code share, each with
 * a table pairing its values with text. The text of a Scenes value is what the fader and the
 * loading screen pass on as the scene to load.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/io/EnumNames.h"

namespace quillon::lumen {

// A scene's name is its member's name.
enum class Scenes : int32_t {
    SplashScreen = 0,
    LoadingScreen = 1,
    MainMenu = 2,
    LevelSelection = 3,
    PlayerSelection = 4,
    GamePlay = 5,
};
enum class GameMode : int32_t { LevelMode = 0, SurvivalMode = 1 };
enum class GameState : int32_t {
    None = 0,
    GamePaused = 1,
    // Set by ResumeTimer; like None, it does not count as interrupted play.
    GameResumed = 2,
    GameWin = 3,
    GameLoose = 4
};

}  // namespace quillon::lumen

namespace engine {

// These specialisations sit in engine because that is the primary template's namespace.
template <>
struct EnumNames<quillon::lumen::Scenes> {
    using E = quillon::lumen::Scenes;
    // A new scene needs a row here and a larger count. Extra rows fail to compile, but a missing
    // row leaves an entry with value 0 and an empty name.
    static constexpr std::array<std::pair<E, std::string_view>, 6> names{{
        {E::SplashScreen, "SplashScreen"},
        {E::LoadingScreen, "LoadingScreen"},
        {E::MainMenu, "MainMenu"},
        {E::LevelSelection, "LevelSelection"},
        {E::PlayerSelection, "PlayerSelection"},
        {E::GamePlay, "GamePlay"},
    }};
};

template <>
struct EnumNames<quillon::lumen::GameMode> {
    using E = quillon::lumen::GameMode;
    static constexpr std::array<std::pair<E, std::string_view>, 2> names{
        {{E::LevelMode, "LevelMode"}, {E::SurvivalMode, "SurvivalMode"}}};
};

template <>
struct EnumNames<quillon::lumen::GameState> {
    using E = quillon::lumen::GameState;
    static constexpr std::array<std::pair<E, std::string_view>, 5> names{{
        {E::None, "None"},
        {E::GamePaused, "GamePaused"},
        {E::GameResumed, "GameResumed"},
        {E::GameWin, "GameWin"},
        {E::GameLoose, "GameLoose"},
    }};
};

}  // namespace engine
