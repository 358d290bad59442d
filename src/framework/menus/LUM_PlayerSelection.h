#pragma once

#include <cstdint>
#include <vector>

#include "framework/menus/PlayerSelectionTypes.h"
#include "framework/session/GameTypes.h"
#include "platform/engine/Component.h"

namespace quillon::lumen {

// The player selection: one rider at a time with its name, description and attribute bars;
// unlocks by level or for coins; hands the chosen player (from 1) to the session.
class LUM_PlayerSelection : public engine::Component {
public:
    Scenes PreviousScene = Scenes::LevelSelection;
    Scenes NextScene = Scenes::GamePlay;
    bool EnableLoadingScreen = true;
    Selection_UI SelectionUI;
    std::vector<PlayerAttributes> Players;
    int32_t currentPlayer = 0;
    bool StartLoadNextScene = false;
    Scenes CurrentScene = Scenes::PlayerSelection;

    void InitializeAds();
    void InitializeController();
    void InitializeScene() { UpdateCoinsAmount(); }
    void InitializePlayers();
    void GetPlayerInfo();
    bool IsPlayerUnlocked() const;
    void SetSelectionButtonsState();
    void PurchasePlayer(ItemPurchaseTypes purchaseType);
    void UpdateCoinsAmount();
    void SelectPrevious();
    void SelectNext();
    void NextButton();
    void BackButton();
    void ButtonPressed();
    void LoadPreviousScene();

protected:
    void Awake() override;
    void Start() override;

private:
    void ShowAttributes(const PlayerAttributes& player);
    void ShowLocked(const PlayerAttributes& player);
    void Step(int delta);
    bool HasCurrent() const;
};

}  // namespace quillon::lumen
