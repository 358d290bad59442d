/*
 * Lets the user browse the players, buy locked ones with coins and carry one into the next scene.
 * After the session's initialization event, the saved player data is brought in line with the
 * Players list, and then GetPlayerInfo draws the screen. Browsing and buying change currentPlayer
 * or the save and then call GetPlayerInfo again, so the display is always rebuilt from that state
 * and not patched. currentPlayer counts from 0 here and is passed to the session counted from 1.
 */
#include "framework/menus/LUM_PlayerSelection.h"

#include <string>

#include "framework/save/LUM_SaveSystem.h"
#include "framework/save/PlayerList.h"
#include "framework/save/SaveData.h"
#include "framework/scenes/SceneChange.h"
#include "framework/session/GameManager.h"
#include "framework/settings/LUMSettings.h"
#include "framework/sound/LUM_SFXController.h"
#include "mediation/AdWeave.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/services/AlertDialog.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace quillon::lumen {

namespace {

// Like SetText below, ignores a ref that is not set, so the scene may omit parts of the screen.
void SetInteractable(const engine::Ref<engine::Button>& button, bool interactable) {
    if (button) {
        button->interactable = interactable;
    }
}

void SetText(const engine::Ref<engine::Text>& view, std::string text) {
    if (view) {
        view->text = std::move(text);
    }
}

void ShowOkAlert(std::string title, std::string message) {
    engine::services::AlertDialogs::Show(
        {std::move(title), std::move(message), {}, engine::services::AlertButton{"Ok", {}}});
}

}  // namespace

void LUM_PlayerSelection::Awake() {
    GameManager& session = GameManager::Instance();
    // Registered ahead of InitializeGame, which may raise the event before it returns.
    session.OnGameInitialized.Subscribe(this, &LUM_PlayerSelection::InitializeController);
    session.InitializeGame();
    InitializeAds();
}

void LUM_PlayerSelection::Start() {
    if (GameManager::Instance().IsSFXControllerAvailable()) {
        LUM_SFXController::Instance()->PlayMusicLoop(SoundType::MenusMusic);
    }
}

void LUM_PlayerSelection::InitializeAds() {
    adweave::AdWeave::Instance()->ShowAd(adweave::AdType::Interstitial,
                                         shared::PlacementNames::PlayerSelection);
}

void LUM_PlayerSelection::InitializeController() {
    GameManager::Instance().OnGameInitialized.Unsubscribe(
        this, &LUM_PlayerSelection::InitializeController);
    // Replaces whatever value the scene configured; NextButton later hands it to the session as
    // SessionStartScene.
    CurrentScene = Scenes::PlayerSelection;
    UpdateCoinsAmount();
    InitializePlayers();
    GetPlayerInfo();
}

// Has to run before GetPlayerInfo, because the lock test looks up the selected player in
// PlayersData by index. Saving straight away keeps the seeded entries.
void LUM_PlayerSelection::InitializePlayers() {
    LUMSettings::SetTotalPlayers(static_cast<int32_t>(Players.size()));
    SeedPlayersData(SaveData::Instance()->PlayersData, Players.size());
    LUM_SaveSystem::SaveProgress();
}

// The bounds test to pass before Players[currentPlayer] is read; it is false for any index when
// the list is empty.
bool LUM_PlayerSelection::HasCurrent() const {
    return currentPlayer >= 0 && static_cast<size_t>(currentPlayer) < Players.size();
}

// Tells whether the player is earned or bought, whatever the GetLockPlayers setting; callers
// combine the two. A coin-priced player without a saved entry counts as locked.
bool LUM_PlayerSelection::IsPlayerUnlocked() const {
    if (!HasCurrent()) {
        return false;
    }
    const PlayerAttributes& player = Players[currentPlayer];
    const SaveData& save = *SaveData::Instance();
    switch (player.PurchaseType) {
        case ItemPurchaseTypes::VirtualItem:
            return static_cast<size_t>(currentPlayer) < save.PlayersData.size() &&
                   save.PlayersData[currentPlayer].isUnlocked;
        case ItemPurchaseTypes::LevelBased:
            // The required level itself is enough: with LevelRequired 5, a saved level of 5
            // unlocks the player and 4 does not.
            return save.Level >= player.LevelRequired;
        default:
            return true;
    }
}

// Redraws everything for currentPlayer. The purchase button and info panel are hidden first and
// only ShowLocked brings them back, so nothing from the previously shown player lingers.
void LUM_PlayerSelection::GetPlayerInfo() {
    for (size_t i = 0; i < Players.size(); ++i) {
        const bool shown = static_cast<int32_t>(i) == currentPlayer;
        if (Players[i].PlayerObject) {
            Players[i].PlayerObject->SetActive(shown);
        }
        if (shown) {
            SetText(SelectionUI.PlayerName, Players[i].PlayerName);
        }
    }
    if (SelectionUI.PurchaseButton_Virtual) {
        SelectionUI.PurchaseButton_Virtual->GetGameObject().SetActive(false);
    }
    if (SelectionUI.PlayerInfoObject) {
        SelectionUI.PlayerInfoObject->SetActive(false);  // shown again for a locked player
    }
    if (HasCurrent()) {
        ShowAttributes(Players[currentPlayer]);
        // With player locking switched off, every player can be played, including one not yet
        // bought.
        if (!LUMSettings::GetLockPlayers() || IsPlayerUnlocked()) {
            SetInteractable(SelectionUI.PlayLevel, true);
        } else {
            ShowLocked(Players[currentPlayer]);
        }
    } else {
        SetInteractable(SelectionUI.PlayLevel, false);
    }
    SetSelectionButtonsState();
}

void LUM_PlayerSelection::ShowAttributes(const PlayerAttributes& player) {
    const auto& bars = SelectionUI.AtrributeFillBars;
    // Bars and attributes are matched by position, so on unequal counts none is drawn and the bars
    // keep their earlier fill.
    if (bars.size() != player.Attributes.size()) {
        engine::LogError("Quanitity of UI attribute fillbars and Player # " +
                         std::to_string(currentPlayer + 1) + " atrributes do not match !");
        return;
    }
    for (size_t i = 0; i < bars.size(); ++i) {
        if (bars[i]) {
            // Turns a percentage into a fraction: an attribute of 75 fills 0.75 of the bar.
            bars[i]->SetFillAmount(static_cast<float>(player.Attributes[i]) / 100.0f);
        }
    }
}

void LUM_PlayerSelection::ShowLocked(const PlayerAttributes& player) {
    if (SelectionUI.PlayerInfoObject) {
        SelectionUI.PlayerInfoObject->SetActive(true);
    }
    SetText(SelectionUI.PlayerInfoText, player.PlayerInfo);
    SetInteractable(SelectionUI.PlayLevel, false);
    // Only a coin-priced player gets the purchase button; one locked by level shows just the info
    // text.
    if (player.PurchaseType != ItemPurchaseTypes::VirtualItem ||
        !SelectionUI.PurchaseButton_Virtual) {
        return;
    }
    engine::Button& purchase = *SelectionUI.PurchaseButton_Virtual;
    // This runs on each redraw of a locked player. Without clearing, handlers would pile up and
    // one click would call PurchasePlayer several times. It also drops handlers added elsewhere.
    purchase.onClick.Clear();
    purchase.onClick.Subscribe(this, [this] { PurchasePlayer(ItemPurchaseTypes::VirtualItem); });
    purchase.GetGameObject().SetActive(true);
    SetText(SelectionUI.PurchaseAmount_Virtual, std::to_string(player.VirtualItemPrice));
}

void LUM_PlayerSelection::SetSelectionButtonsState() {
    SetInteractable(SelectionUI.PreviousPlayer, currentPlayer > 0);
    // Adding to the index, not subtracting from size(), avoids the unsigned wrap-around an empty
    // list would cause. With 3 players, index 1 gives 2 < 3 and index 2 gives 3 < 3, which
    // disables the button.
    SetInteractable(SelectionUI.NextPlayer,
                    static_cast<size_t>(currentPlayer) + 1 < Players.size());
}

void LUM_PlayerSelection::PurchasePlayer(ItemPurchaseTypes purchaseType) {
    // Tested again at the moment of buying, so a player already unlocked is not charged twice and
    // PlayersData is not read past its end.
    if (purchaseType == ItemPurchaseTypes::VirtualItem && HasCurrent() && !IsPlayerUnlocked() &&
        static_cast<size_t>(currentPlayer) < SaveData::Instance()->PlayersData.size()) {
        const PlayerAttributes& player = Players[currentPlayer];
        SaveData& save = *SaveData::Instance();
        const int32_t price = player.VirtualItemPrice;
        // A negative price is refused because subtracting it would add coins. Having exactly the
        // price is enough: 500 coins buy a player for 500 and leave 0.
        if (price < 0 || save.Coins < price) {
            ShowOkAlert("Purchase Failed",
                        "You need " + std::to_string(price) + " coins to buy this item.");
        } else {
            // Coins and unlock flag change together, ahead of the single SaveProgress below, so
            // that save holds both.
            save.Coins -= price;
            save.PlayersData[currentPlayer].isUnlocked = true;
            if (GameManager::Instance().IsSFXControllerAvailable()) {
                LUM_SFXController::Instance()->PlaySingleSFX(SoundType::VirtualItemPurchased);
            }
            ShowOkAlert("Player Unlocked", "You have unlocked " + player.PlayerName + ".");
        }
    }
    LUM_SaveSystem::SaveProgress();
    UpdateCoinsAmount();
    // Evaluates the lock again: after a purchase this hides the purchase button and enables
    // PlayLevel.
    GetPlayerInfo();
}

void LUM_PlayerSelection::UpdateCoinsAmount() {
    SetText(SelectionUI.CoinsAmount, std::to_string(SaveData::Instance()->Coins));
}

void LUM_PlayerSelection::SelectPrevious() {
    Step(-1);
}

void LUM_PlayerSelection::SelectNext() {
    Step(1);
}

// Stops at both ends and does not wrap around; a step beyond the list keeps the current player and
// only redraws.
void LUM_PlayerSelection::Step(int delta) {
    ButtonPressed();
    const int32_t target = currentPlayer + delta;
    if (target >= 0 && static_cast<size_t>(target) < Players.size()) {
        currentPlayer = target;
    }
    GetPlayerInfo();
}

void LUM_PlayerSelection::NextButton() {
    // Applies the same lock rule as GetPlayerInfo, so a locked player cannot be taken along even
    // if this is called while the button is disabled.
    if (StartLoadNextScene || !HasCurrent() ||
        (LUMSettings::GetLockPlayers() && !IsPlayerUnlocked())) {
        return;
    }
    ButtonPressed();
    StartLoadNextScene = true;
    GameManager& session = GameManager::Instance();
    // The session counts players from 1, so index 2 is stored as 3.
    session.CurrentPlayer = currentPlayer + 1;
    session.SessionStartScene = CurrentScene;
    FadeToScene(NextScene, EnableLoadingScreen);
}

void LUM_PlayerSelection::BackButton() {
    if (StartLoadNextScene) {
        return;
    }
    ButtonPressed();
    StartLoadNextScene = true;
    LoadPreviousScene();
}

void LUM_PlayerSelection::LoadPreviousScene() {
    // PreviousScene applies to level mode only; any other mode returns to the main menu.
    const bool levelMode = GameManager::Instance().CurrentGameMode == GameMode::LevelMode;
    FadeToScene(levelMode ? PreviousScene : Scenes::MainMenu, false);
}

void LUM_PlayerSelection::ButtonPressed() {
    PlayButtonSound();
}

}  // namespace quillon::lumen
