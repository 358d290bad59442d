/*
 * Numbers the sounds that callers ask the sound controller for, and pairs each number with a text
 * name for the engine's enum lookup.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/io/EnumNames.h"

namespace quillon::lumen {

// The sound cues: two music loops, the rest one-shots.
enum class SoundType : int32_t {
    GameSplash = 0,
    MenusMusic = 1,
    GamePlayMusic = 2,
    LevelComplete = 3,
    LevelFailed = 4,
    ButtonPressed = 5,
    CountDown = 6,
    VirtualItemPurchased = 7,
};

}  // namespace quillon::lumen

namespace engine {

template <>
struct EnumNames<quillon::lumen::SoundType> {
    using E = quillon::lumen::SoundType;
    // A new cue needs a pair here and a larger count: with too small a count the array does not
    // compile.
    static constexpr std::array<std::pair<E, std::string_view>, 8> names{{
        {E::GameSplash, "GameSplash"},
        {E::MenusMusic, "MenusMusic"},
        {E::GamePlayMusic, "GamePlayMusic"},
        {E::LevelComplete, "LevelComplete"},
        {E::LevelFailed, "LevelFailed"},
        {E::ButtonPressed, "ButtonPressed"},
        {E::CountDown, "CountDown"},
        {E::VirtualItemPurchased, "VirtualItemPurchased"},
    }};
};

}  // namespace engine
