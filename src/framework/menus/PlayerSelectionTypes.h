#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/io/EnumNames.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace quillon::lumen {

// How a player is unlocked; scene data also holds 3 and 4, which the screen treats as unlocked.
enum class ItemPurchaseTypes : int32_t { None = 0, LevelBased = 1, VirtualItem = 2 };

// One selectable player of the selection screen.
struct PlayerAttributes {
    std::string PlayerName;
    engine::Ref<engine::GameObject> PlayerObject;
    std::string PlayerInfo;
    std::vector<int32_t> Attributes;  // 0..100, one per attribute bar
    ItemPurchaseTypes PurchaseType = ItemPurchaseTypes::None;
    int32_t VirtualItemPrice = 0;  // coins
    int32_t LevelRequired = 0;

    const std::string& GetPlayerName() const { return PlayerName; }
    bool LevelBasedUnlock() const { return PurchaseType == ItemPurchaseTypes::LevelBased; }
    bool VirtualItemBasedUnlock() const { return PurchaseType == ItemPurchaseTypes::VirtualItem; }
};

// The views of the selection screen.
struct Selection_UI {
    engine::Ref<engine::Text> PlayerName;
    engine::Ref<engine::Text> PlayerInfoText;
    engine::Ref<engine::GameObject> PlayerInfoObject;
    engine::Ref<engine::Text> CoinsAmount;
    engine::Ref<engine::Button> PurchaseButton_Virtual;
    engine::Ref<engine::Text> PurchaseAmount_Virtual;
    std::vector<engine::Ref<engine::Image>> AtrributeFillBars;
    engine::Ref<engine::Button> PlayLevel;
    engine::Ref<engine::Button> NextPlayer;
    engine::Ref<engine::Button> PreviousPlayer;
};

}  // namespace quillon::lumen

namespace engine {

template <>
struct EnumNames<quillon::lumen::ItemPurchaseTypes> {
    using E = quillon::lumen::ItemPurchaseTypes;
    static constexpr std::array<std::pair<E, std::string_view>, 3> names{
        {{E::None, "None"}, {E::LevelBased, "LevelBased"}, {E::VirtualItem, "VirtualItem"}}};
};

}  // namespace engine
