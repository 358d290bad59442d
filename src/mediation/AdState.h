/*
 * Numbers the states an ad format can be in and pairs each with its text for messages and generic
 * enum code.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/io/EnumNames.h"

namespace quillon::adweave {

// The state of one format inside one network adapter.
enum class AdState : int32_t {
    // A value-initialized AdState{} is NotLoaded, which makes zero a sensible starting state.
    NotLoaded = 0,
    Loading = 1,
    Loaded = 2,
    Failed = 3,
    Showing = 4,
    Shown = 5,
    Hidden = 6,
    Destroyed = 7,
    Unsupported = 8,
};

}  // namespace quillon::adweave

namespace engine {

template <>
struct EnumNames<quillon::adweave::AdState> {
    using E = quillon::adweave::AdState;
    // Nine rows for the values 0 to 8; a new state needs a row and a larger size.
    static constexpr std::array<std::pair<E, std::string_view>, 9> names{{
        {E::NotLoaded, "NotLoaded"},
        {E::Loading, "Loading"},
        {E::Loaded, "Loaded"},
        {E::Failed, "Failed"},
        {E::Showing, "Showing"},
        {E::Shown, "Shown"},
        {E::Hidden, "Hidden"},
        {E::Destroyed, "Destroyed"},
        {E::Unsupported, "Unsupported"},
    }};
};

}  // namespace engine
