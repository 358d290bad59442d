/*
 * Plain data passed between the store's content, its manager and its buttons. Fields() ties each
 * member of a record to its stored name, so a new stored member needs an entry there as well.
 */
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "framework/store/CurrencyTypes.h"
#include "platform/engine/Ref.h"
#include "platform/io/Record.h"

namespace engine {
// Declared only by name to keep this header light; code that reaches into the views includes the
// graphics header.
class Image;
class Text;
}  // namespace engine

namespace quillon::lumen {

// An amount of one currency.
struct CurrencyData {
    CurrencyTypes Currency = CurrencyTypes::Coins;
    int32_t Amount = 0;

    // Written out because the constructor below suppresses the implicit one, which VirtualItem
    // needs for its two amounts.
    CurrencyData() = default;
    CurrencyData(CurrencyTypes currency, int32_t amount) : Currency(currency), Amount(amount) {}

    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("Currency", &CurrencyData::Currency),
                               engine::Field("Amount", &CurrencyData::Amount));
    }
};

// A store offer paid with in-game currency.
struct VirtualItem {
    std::string Name;
    std::string Description;
    std::string Icon;  // sprite resource path
    // The price taken from the player; ItemToGive is what the player receives.
    CurrencyData ItemToUse;
    CurrencyData ItemToGive;

    static constexpr auto Fields() {
        using T = VirtualItem;
        return std::make_tuple(
            engine::Field("Name", &T::Name), engine::Field("Description", &T::Description),
            engine::Field("Icon", &T::Icon), engine::Field("ItemToUse", &T::ItemToUse),
            engine::Field("ItemToGive", &T::ItemToGive));
    }
};

// The three views of an offer button.
struct ButtonUI {
    engine::Ref<engine::Text> Name;
    engine::Ref<engine::Image> Icon;
    engine::Ref<engine::Text> Price;
};

}  // namespace quillon::lumen
