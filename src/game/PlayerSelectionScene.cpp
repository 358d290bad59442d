/*
 * Builds the rider selection screen. The builder loads the settings, creates an inactive root,
 * adds the LUM_PlayerSelection component, fills its player list from the packaged riders and then
 * makes the views that component refers to. The largest attribute count among the riders passes
 * from AddPlayers to AddViews and decides how many bars are made. Button clicks go straight to
 * methods of the component, and the root is activated only once everything is wired.
 */
#include <string>

#include "framework/menus/LUM_PlayerSelection.h"
#include "game/ContentRecords.h"
#include "game/MenuRecords.h"
#include "game/MenuScenes.h"
#include "game/MenuViews.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Process.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace lasso {

namespace {

using quillon::lumen::ItemPurchaseTypes;
using quillon::lumen::LUM_PlayerSelection;
using quillon::lumen::PlayerAttributes;

// Equal to the height of kBoxSize, so neighbouring bars meet without overlapping.
constexpr float kBarSpacing = 60;

// The packaged riders, each shown as an object under "PlayerSelection/Players".
size_t AddPlayers(engine::GameObject& root, LUM_PlayerSelection& screen) {
    engine::GameObject& players = root.CreateChild("Players");
    size_t attributes = 0;
    // The loop binds to a member of the temporary list, which keeps the whole list alive until the
    // loop ends. A failed load gives an empty list: no players and a count of 0.
    for (const RiderRecord& rider :
         LoadContent<RiderList>(kRidersPath).value_or(RiderList{}).Riders) {
        PlayerAttributes player;
        player.PlayerName = rider.PlayerName;
        player.PlayerObject = players.CreateChild(rider.PlayerName);
        player.PlayerInfo = rider.PlayerInfo;
        player.Attributes = rider.Attributes;
        // The cast does no mapping, so the record's values must follow the numbering of
        // ItemPurchaseTypes.
        player.PurchaseType = static_cast<ItemPurchaseTypes>(rider.PurchaseType);
        player.VirtualItemPrice = rider.VirtualItemPrice;
        player.LevelRequired = rider.LevelRequired;
        // Keeps the largest count, not the sum: riders with 3 and 5 attributes give 5.
        attributes = std::max(attributes, rider.Attributes.size());
        screen.Players.push_back(std::move(player));
    }
    return attributes;
}

void AddViews(engine::GameObject& canvas, LUM_PlayerSelection& screen, size_t attributes) {
    auto& ui = screen.SelectionUI;
    ui.PlayerName = views::AddText(canvas, "PlayerName", "", {0, 400});
    ui.CoinsAmount = views::AddText(canvas, "CoinsAmount", "0", {700, 450});
    engine::GameObject& bars = views::AddView(canvas, "AttributeBars", {-600, 100});
    for (size_t i = 0; i < attributes; ++i) {
        // Bars are appended in index order, at y 0, -60, -120 and so on within AttributeBars.
        ui.AtrributeFillBars.emplace_back(
            views::AddImage(bars, std::to_string(i), "UI/Players/BarFill",
                            {0, -kBarSpacing * static_cast<float>(i)}));
    }
    engine::GameObject& info = views::AddView(canvas, "PlayerInfoObject", {0, -200});
    ui.PlayerInfoObject = info;
    ui.PlayerInfoText = views::AddText(info, "PlayerInfoText", "", {0, 0}, {900, 80});
    engine::Button& purchase = views::AddButton(canvas, "PurchaseButton_Virtual", "Buy", {0, -300});
    ui.PurchaseButton_Virtual = purchase;
    ui.PurchaseAmount_Virtual =
        views::AddText(purchase.GetGameObject(), "PurchaseAmount_Virtual", "", {0, -65});
    // The amount text is a child of the button, so this hides both.
    purchase.GetGameObject().SetActive(false);

    ui.PlayLevel = views::AddButton(canvas, "PlayLevel", "Play", {700, -420});
    ui.PlayLevel->onClick.Subscribe(&screen, &LUM_PlayerSelection::NextButton);
    ui.NextPlayer = views::AddButton(canvas, "NextPlayer", ">", {400, 0});
    ui.NextPlayer->onClick.Subscribe(&screen, &LUM_PlayerSelection::SelectNext);
    ui.PreviousPlayer = views::AddButton(canvas, "PreviousPlayer", "<", {-400, 0});
    ui.PreviousPlayer->onClick.Subscribe(&screen, &LUM_PlayerSelection::SelectPrevious);
    views::AddButton(canvas, "BackButton", "Back", {-700, -420})
        .onClick.Subscribe(&screen, &LUM_PlayerSelection::BackButton);
}

void BuildPlayerSelection() {
    const PlayerSelectionRecord settings =
        LoadContent<MenusRecord>(kMenusPath).value_or(MenusRecord{}).PlayerSelection;
    engine::GameObject& root = engine::GameObject::Create("PlayerSelection");
    root.SetActive(false);
    engine::GameObject& canvas = views::AddCanvas(root);
    auto& screen = root.AddComponent<LUM_PlayerSelection>();
    screen.PreviousScene = settings.PreviousScene;
    screen.NextScene = settings.NextScene;
    screen.EnableLoadingScreen = settings.EnableLoadingScreen;
    // AddPlayers runs first, being an argument of AddViews, which needs its result for the number
    // of bars.
    AddViews(canvas, screen, AddPlayers(root, screen));
    root.SetActive(true);
}

}  // namespace

void RegisterPlayerSelectionScene() {
    engine::Process::Current().Scenes().Register("PlayerSelection", BuildPlayerSelection);
}

}  // namespace lasso
