/*
 * Builds the store, unless an instance exists, as a root with its own canvas. The manager gets the
 * packaged offers, a function that makes one offer button, and the container meant for those
 * buttons. The root is activated only after all these references are set. A failed load leaves a
 * store with no offers.
 */
#include <string>

#include "framework/store/LUM_StoreButton.h"
#include "framework/store/LUM_StoreManager.h"
#include "game/ContentRecords.h"
#include "game/MenuRecords.h"
#include "game/MenuScenes.h"
#include "game/MenuViews.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace lasso {

namespace {

using quillon::lumen::LUM_StoreButton;
using quillon::lumen::LUM_StoreManager;

constexpr int kStoreSortingOrder = 10;  // over the scenes, under the fader and the dialogs
// Buttons are 240 wide, so this leaves a gap of 60 between them.
constexpr float kOfferSpacing = 300;

// An offer button named by its place in the container: "0", "1", ...
engine::GameObject& BuildOfferButton(engine::GameObject& container) {
    // Must be counted before AddButton adds the new child. Indices 0, 1 and 2 land at x -300, 0
    // and 300; a fourth goes on to 600.
    const size_t index = container.Children().size();
    engine::Button& button =
        views::AddButton(container, std::to_string(index), "Buy",
                         {-kOfferSpacing + kOfferSpacing * static_cast<float>(index), 0});
    engine::GameObject& object = button.GetGameObject();
    auto& offer = object.AddComponent<LUM_StoreButton>();
    // Each box is 60 high, so at 180, 95 and -65 from the button these three overlap neither it
    // nor each other.
    offer.UIReferences.Name = views::AddText(object, "Name", "", {0, 180});
    offer.UIReferences.Icon = views::AddImage(object, "Icon", "", {0, 95});
    offer.UIReferences.Price = views::AddText(object, "Price", "", {0, -65});
    return object;
}

}  // namespace

void BuildStore() {
    if (LUM_StoreManager::Instance() != nullptr) {
        return;
    }
    engine::GameObject& root = engine::GameObject::Create("StorePanel");
    root.SetActive(false);
    engine::GameObject& canvas = views::AddCanvas(root, kStoreSortingOrder);
    views::AddPanel(canvas, "Background", false);
    auto& store = root.AddComponent<LUM_StoreManager>();
    store.VirtualItems =
        LoadContent<StoreOffers>(kStoreOffersPath).value_or(StoreOffers{}).VirtualItems;
    store.VirtualButtonPrefab = BuildOfferButton;
    store.VirtualButtonContainer = views::AddView(canvas, "Offers", {0, 0});
    // The panel is the very object the manager sits on, so deactivating the panel deactivates the
    // manager too.
    store.StorePanel = root;
    store.Coins = views::AddText(canvas, "Coins", "0", {-300, 400});
    store.Gems = views::AddText(canvas, "Gems", "0", {300, 400});
    views::AddButton(canvas, "CloseButton", "Close", {0, -400})
        .onClick.Subscribe(&store, &LUM_StoreManager::CloseStore);
    root.SetActive(true);
}

}  // namespace lasso
