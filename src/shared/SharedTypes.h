/*
 * Defines the platform, orientation, category and brand enums and gives each a table of value and
 * name pairs. The tables specialise engine::EnumNames, which must happen in namespace engine, so
 * they follow after the project's own namespace is closed. Enum and table are kept in step by
 * hand: a new value needs an enumerator, a table entry and a larger array size.
 */
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/io/EnumNames.h"

namespace quillon::shared {

// UDP is a valid platform without a store link: SharedUtils::AppStoreURL returns an empty text for
// it.
enum class Platforms : int32_t { Google = 0, Apple = 1, Amazon = 2, UDP = 3 };
enum class Orientation : int32_t { Landscape = 0, Portrait = 1 };
enum class ProjectCategory : int32_t {
    Action = 0,
    Adventure = 1,
    Arcade = 2,
    Board = 3,
    Card = 4,
    Casino = 5,
    Casual = 6,
    Education = 7,
    Music = 8,
    Puzzle = 9,
    Racing = 10,
    RolePlaying = 11,
    Simulation = 12,
    Sports = 13,
    Strategy = 14,
    Trivia = 15,
    Word = 16,
};
// Publishing brands; each has a lower-case bundle-identifier word (its name in lower case).
enum class Brands : int32_t {
    Quillon = 0,
    Tillpoint = 1,
    Brightfield = 2,
    Cobaltcove = 3,
    Driftwood = 4,
    Emberline = 5,
    Foxglove = 6,
    Granitepeak = 7,
    Harborlight = 8,
    Ironbark = 9,
    Juniper = 10,
    Kestrel = 11,
    Lanternfly = 12,
};

}  // namespace quillon::shared

namespace engine {

template <>
struct EnumNames<quillon::shared::Platforms> {
    using E = quillon::shared::Platforms;
    // The size is written out. One entry too many fails to compile, but one too few compiles and
    // leaves a pair of value 0 and an empty name at the end.
    static constexpr std::array<std::pair<E, std::string_view>, 4> names{
        {{E::Google, "Google"}, {E::Apple, "Apple"}, {E::Amazon, "Amazon"}, {E::UDP, "UDP"}}};
};

template <>
struct EnumNames<quillon::shared::Orientation> {
    using E = quillon::shared::Orientation;
    static constexpr std::array<std::pair<E, std::string_view>, 2> names{
        {{E::Landscape, "Landscape"}, {E::Portrait, "Portrait"}}};
};

template <>
struct EnumNames<quillon::shared::ProjectCategory> {
    using E = quillon::shared::ProjectCategory;
    static constexpr std::array<std::pair<E, std::string_view>, 17> names{{
        {E::Action, "Action"},
        {E::Adventure, "Adventure"},
        {E::Arcade, "Arcade"},
        {E::Board, "Board"},
        {E::Card, "Card"},
        {E::Casino, "Casino"},
        {E::Casual, "Casual"},
        {E::Education, "Education"},
        {E::Music, "Music"},
        {E::Puzzle, "Puzzle"},
        {E::Racing, "Racing"},
        {E::RolePlaying, "RolePlaying"},
        {E::Simulation, "Simulation"},
        {E::Sports, "Sports"},
        {E::Strategy, "Strategy"},
        {E::Trivia, "Trivia"},
        {E::Word, "Word"},
    }};
};

template <>
struct EnumNames<quillon::shared::Brands> {
    using E = quillon::shared::Brands;
    // These spellings also decide which bundle ids pass: HasBundleWord lower-cases the name and
    // looks for it, so Granitepeak accepts "com.granitepeak.game". Changing a name here changes
    // that check.
    static constexpr std::array<std::pair<E, std::string_view>, 13> names{{
        {E::Quillon, "Quillon"},
        {E::Tillpoint, "Tillpoint"},
        {E::Brightfield, "Brightfield"},
        {E::Cobaltcove, "Cobaltcove"},
        {E::Driftwood, "Driftwood"},
        {E::Emberline, "Emberline"},
        {E::Foxglove, "Foxglove"},
        {E::Granitepeak, "Granitepeak"},
        {E::Harborlight, "Harborlight"},
        {E::Ironbark, "Ironbark"},
        {E::Juniper, "Juniper"},
        {E::Kestrel, "Kestrel"},
        {E::Lanternfly, "Lanternfly"},
    }};
};

}  // namespace engine
