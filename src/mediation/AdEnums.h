/*
 * Gives banner and rectangle layouts fixed 32-bit numbers and a name table each, so that generic
 * code can turn a value into text. An enumerator and its table row have to be added together.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/io/EnumNames.h"

namespace quillon::adweave {

// Banner and medium-rectangle layout; none of them has a value 0.
enum class BannerSizes : int32_t { LARGE = 1, RECTANGLE = 2, BANNER = 3, SMART = 4 };
enum class BannerPositions : int32_t { TOP = 1, BOTTOM = 2 };
// TOP and BOTTOM share the numbers 1 and 2 with BannerPositions, but scoped enums do not convert
// into each other without a cast.
enum class MRECPositions : int32_t {
    TOP = 1,
    BOTTOM = 2,
    TOPLEFT = 3,
    TOPRIGHT = 4,
    BOTTOMLEFT = 5,
    BOTTOMRIGHT = 6,
    CENTER = 7,
};

}  // namespace quillon::adweave

namespace engine {

template <>
struct EnumNames<quillon::adweave::BannerSizes> {
    using E = quillon::adweave::BannerSizes;
    static constexpr std::array<std::pair<E, std::string_view>, 4> names{
        {{E::LARGE, "LARGE"},
         {E::RECTANGLE, "RECTANGLE"},
         {E::BANNER, "BANNER"},
         {E::SMART, "SMART"}}};
};

template <>
struct EnumNames<quillon::adweave::BannerPositions> {
    using E = quillon::adweave::BannerPositions;
    static constexpr std::array<std::pair<E, std::string_view>, 2> names{
        {{E::TOP, "TOP"}, {E::BOTTOM, "BOTTOM"}}};
};

template <>
struct EnumNames<quillon::adweave::MRECPositions> {
    using E = quillon::adweave::MRECPositions;
    // The size is written by hand: an eighth row would not compile at 7, while a size of 8 with
    // seven rows would leave a last pair of value 0 and empty name.
    static constexpr std::array<std::pair<E, std::string_view>, 7> names{{
        {E::TOP, "TOP"},
        {E::BOTTOM, "BOTTOM"},
        {E::TOPLEFT, "TOPLEFT"},
        {E::TOPRIGHT, "TOPRIGHT"},
        {E::BOTTOMLEFT, "BOTTOMLEFT"},
        {E::BOTTOMRIGHT, "BOTTOMRIGHT"},
        {E::CENTER, "CENTER"},
    }};
};

}  // namespace engine
