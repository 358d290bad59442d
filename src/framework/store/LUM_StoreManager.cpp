/*
 * Builds the offer buttons and carries a purchase from click to balance change. A click queues the
 * offer's index, a first balance check decides between a refusal and a confirmation dialog, and
 * the dialog's Purchase button repeats the check before anything is charged. The balances live in
 * SaveData, while tempID carries the chosen index between the steps. UpdateCurrency has to follow
 * a balance change, since the labels hold plain text.
 */
#include "framework/store/LUM_StoreManager.h"

#include <utility>

#include "framework/save/SaveData.h"
#include "framework/scenes/SceneChange.h"
#include "framework/session/GameManager.h"
#include "framework/settings/LUMSettings.h"
#include "framework/sound/LUM_SFXController.h"
#include "framework/store/LUM_StoreButton.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/services/AlertDialog.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "shared/SharedUtils.h"

namespace quillon::lumen {

namespace {

// Returned as a std::string so the messages can join it with +.
std::string CurrencyName(CurrencyTypes currency) {
    return std::string(engine::ToString(currency));
}

// The balance field of a currency; nullptr for Other, which has none.
int32_t SaveData::*Balance(CurrencyTypes currency) {
    // No default case, so a compiler can warn when a currency is added but not handled here.
    switch (currency) {
        case CurrencyTypes::Coins:
            return &SaveData::Coins;
        case CurrencyTypes::Gems:
            return &SaveData::Gems;
        case CurrencyTypes::Other:
            break;
    }
    return nullptr;
}

// Whether `amount` (not negative) can be added to the currency's balance without overflow.
bool CanCredit(const CurrencyData& reward) {
    int32_t SaveData::*balance = Balance(reward.Currency);
    // The sum is made in 64 bits because an int32_t sum could overflow before the comparison. With
    // a balance of 2147483600, a reward of 100 gives 2147483700, above INT32_MAX, and is refused.
    return reward.Amount >= 0 &&
           (balance == nullptr ||
            int64_t{SaveData::Instance()->*balance} + reward.Amount <= INT32_MAX);
}

// Does no check of its own: CurrencyCheck must have passed for this price first.
void Charge(const CurrencyData& price) {
    if (price.Currency == CurrencyTypes::Gems) {
        SaveData::RemoveGems(price.Amount);
    } else if (price.Currency == CurrencyTypes::Coins) {
        SaveData::RemoveCoins(price.Amount);
    }
}

void Credit(const CurrencyData& reward) {
    if (reward.Currency == CurrencyTypes::Gems) {
        SaveData::AddGems(reward.Amount);
    } else if (reward.Currency == CurrencyTypes::Coins) {
        SaveData::AddCoins(reward.Amount);
    }
}

}  // namespace

// Only hides the panel; the offer buttons wait for the first Initialize, which OpenStore calls.
void LUM_StoreManager::Create() {
    if (StorePanel) {
        StorePanel->SetActive(false);
    }
}

// With three offers, ids 0 to 2 are valid, and the idle tempID of -1 gives nullptr. The pointer
// leads into VirtualItems, so it must not be kept across a change to that list.
const VirtualItem* LUM_StoreManager::Offer(int id) const {
    return id >= 0 && static_cast<size_t>(id) < VirtualItems.size() ? &VirtualItems[id] : nullptr;
}

void LUM_StoreManager::OpenStore(bool StopTime) {
    Initialize();
    // Needed although Initialize also does it: from the second opening on, Initialize returns at
    // once and the labels would show old balances.
    UpdateCurrency();
    if (StorePanel) {
        StorePanel->SetActive(true);
    }
    ButtonPressed();
    if (StopTime) {
        engine::Time::SetTimeScale(LUMSettings::GetPauseTimeScale());
    }
}

void LUM_StoreManager::CloseStore() {
    UpdateCurrency();
    if (StorePanel) {
        StorePanel->SetActive(false);
    }
    // Set whether or not OpenStore changed the time scale, so a caller that wants time to stay
    // paused must set its own scale after closing.
    engine::Time::SetTimeScale(LUMSettings::GetDefaultTimeScale());
    ButtonPressed();
}

void LUM_StoreManager::UpdateCurrency() {
    const SaveData& save = *SaveData::Instance();
    if (Coins) {
        Coins->text = std::to_string(save.Coins);
    }
    if (Gems) {
        Gems->text = std::to_string(save.Gems);
    }
}

// Builds the buttons once. VirtualItems, the prefab and the container must be set before the first
// call: without them the loop makes nothing, yet isInitialized is still set and later calls return
// early.
void LUM_StoreManager::Initialize() {
    if (isInitialized) {
        return;
    }
    tempID = -1;
    UpdateCurrency();
    for (size_t i = 0; i < VirtualItems.size() && VirtualButtonPrefab && VirtualButtonContainer;
         ++i) {
        engine::GameObject& object = VirtualButtonPrefab(*VirtualButtonContainer);
        if (auto* storeButton = object.GetComponent<LUM_StoreButton>(); storeButton != nullptr) {
            storeButton->Initialize(VirtualItems[i]);
        }
        VirtualButtons.emplace_back(object);
        if (auto* button = object.GetComponent<engine::Button>(); button != nullptr) {
            // The index is copied into the handler, so each button keeps its own offer number
            // after the loop moves on.
            const int id = static_cast<int>(i);
            // Drops handlers the prefab may have brought, leaving the purchase as the one response
            // to a click.
            button->onClick.Clear();
            button->onClick.Subscribe(this, [this, id] { QueuePurchaseVirtualItem(id); });
        }
    }
    isInitialized = true;
}

bool LUM_StoreManager::CurrencyCheck(int32_t amount, CurrencyTypes currency) {
    int32_t SaveData::*balance = Balance(currency);
    // An exact balance is enough: 50 coins buy an offer at 50, 49 do not. A negative amount is
    // refused because every balance from zero up would pass the comparison, and a currency without
    // a balance field can never pay.
    return balance != nullptr && amount >= 0 && SaveData::Instance()->*balance >= amount;
}

// Charges nothing; it only leads to a refusal message or to the confirmation dialog.
void LUM_StoreManager::QueuePurchaseVirtualItem(int id) {
    const VirtualItem* offer = Offer(id);
    if (offer == nullptr) {
        return;
    }
    const CurrencyData& price = offer->ItemToUse;
    if (!CurrencyCheck(price.Amount, price.Currency)) {
        ShowDismissPrompt("Uhh Ohh !",
                          "You don't have enough " + CurrencyName(price.Currency) + ".");
        return;
    }
    // Must be set before the prompt is shown, which copies tempID into the dialog's button.
    tempID = id;
    ShowItemPurchasePrompt(offer->Name, std::to_string(price.Amount), price.Currency);
}

void LUM_StoreManager::ShowItemPurchasePrompt(const std::string& itemName,
                                              const std::string& itemPrice,
                                              CurrencyTypes currency) {
    tempCurrency = currency;
    // The dialog buys the offer it names, whatever was chosen after it.
    const engine::Ref<LUM_StoreManager> store(this);
    // If offer 1's dialog is still open when offer 2 is queued, tempID becomes 2, but pressing
    // Purchase in the first dialog puts 1 back before buying.
    const int id = tempID;
    engine::services::AlertButton purchase{"Purchase", [store, id] {
                                               // The dialog can outlast the store, so the reference
                                               // is tested at the click.
                                               if (store) {
                                                   store->tempID = id;
                                                   store->PurchaseVirtualItem();
                                               }
                                           }};
    engine::services::AlertDialogs::Show({"Confirm your purchase",
                                          "Do you want to buy " + itemName + " for " + itemPrice +
                                              " " + CurrencyName(currency) + "?",
                                          {std::move(purchase)},
                                          engine::services::AlertButton{"Cancel", {}}});
}

void LUM_StoreManager::ShowDismissPrompt(const std::string& title, const std::string& message) {
    engine::services::AlertDialogs::Show(
        {title, message, {}, engine::services::AlertButton{"Ok", {}}});
}

void LUM_StoreManager::PurchaseVirtualItem() {
    const VirtualItem* offer = Offer(tempID);
    if (offer == nullptr) {
        return;
    }
    const CurrencyData& price = offer->ItemToUse;
    const CurrencyData& reward = offer->ItemToGive;
    if (!CurrencyCheck(price.Amount, price.Currency)) {  // spent since the dialog opened
        ShowDismissPrompt("Uhh Ohh !",
                          "You don't have enough " + CurrencyName(price.Currency) + ".");
        return;
    }
    // Tested before Charge, so a reward that does not fit costs the player nothing.
    if (!CanCredit(reward)) {
        shared::SharedUtils::ShowError_LUM(
            "Purchase refused: the reward does not fit the balance.");
        return;
    }
    Charge(price);
    Credit(reward);
    if (GameManager::Instance().IsSFXControllerAvailable()) {
        LUM_SFXController::Instance()->PlaySingleSFX(SoundType::VirtualItemPurchased);
    }
    ShowDismissPrompt("Item Purchased",
                      offer->Name + " has been purchased and " + std::to_string(reward.Amount) +
                          " " + CurrencyName(reward.Currency) + " have been to your inventory.");
    UpdateCurrency();
}

void LUM_StoreManager::ButtonPressed() {
    PlayButtonSound();
}

}  // namespace quillon::lumen
