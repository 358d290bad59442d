#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/store/StoreTypes.h"
#include "platform/engine/Ref.h"
#include "shared/Singleton.h"

namespace engine {
class GameObject;
}

namespace quillon::lumen {

// The store: trades one in-game currency for another through confirmation dialogs. One per
// process; created hidden, it survives scene changes and a later store removes itself.
class LUM_StoreManager : public shared::SingletonPersistent<LUM_StoreManager> {
public:
    // Builds one offer button under its container.
    using ButtonFactory = std::function<engine::GameObject&(engine::GameObject& container)>;

    bool isInitialized = false;
    std::vector<VirtualItem> VirtualItems;
    ButtonFactory VirtualButtonPrefab;
    engine::Ref<engine::GameObject> VirtualButtonContainer;
    engine::Ref<engine::GameObject> StorePanel;
    engine::Ref<engine::Text> Coins;
    engine::Ref<engine::Text> Gems;
    std::vector<engine::Ref<engine::GameObject>> VirtualButtons;
    int32_t tempID = -1;
    CurrencyTypes tempCurrency = CurrencyTypes::Coins;

    void OpenStore(bool StopTime);
    void CloseStore();
    void UpdateCurrency();
    void Initialize();
    void QueuePurchaseVirtualItem(int id);
    static bool CurrencyCheck(int32_t amount, CurrencyTypes currency);
    void ShowItemPurchasePrompt(const std::string& itemName, const std::string& itemPrice,
                                CurrencyTypes currency);
    static void ShowDismissPrompt(const std::string& title, const std::string& message);
    // Completes the purchase of offer tempID, checking the balance again.
    void PurchaseVirtualItem();
    void ButtonPressed();

protected:
    void Create() override;

private:
    // The offer at `id`; nullptr outside the list.
    const VirtualItem* Offer(int id) const;
};

}  // namespace quillon::lumen
