/*
 * Numbers the currencies used in prices and rewards, and names them for lookups such as the one
 * behind the store's messages.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/io/EnumNames.h"

namespace quillon::lumen {

// The game's currencies.
enum class CurrencyTypes : int32_t { Coins = 0, Other = 1, Gems = 2 };

}  // namespace quillon::lumen

namespace engine {

// Specialised in namespace engine, where the primary template lives.
template <>
struct EnumNames<quillon::lumen::CurrencyTypes> {
    using E = quillon::lumen::CurrencyTypes;
    static constexpr std::array<std::pair<E, std::string_view>, 3> names{
        {{E::Coins, "Coins"}, {E::Other, "Other"}, {E::Gems, "Gems"}}};
};

}  // namespace engine
