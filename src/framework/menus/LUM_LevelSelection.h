#pragma once

#include <string>
#include <vector>

#include "framework/session/GameTypes.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace quillon::lumen {

// The level selection: numbers the level buttons, locks those beyond the player's progress,
// highlights the selected level, shows its description and moves on.
class LUM_LevelSelection : public engine::Component {
public:
    Scenes PreviousScene = Scenes::MainMenu;
    Scenes NextScene = Scenes::PlayerSelection;
    bool EnableLoadingScreen = true;
    float HighlightOffset = 0;
    bool EnableDynamicLabels = true;
    bool EnableLevelInfo = false;
    std::vector<std::string> LevelInfo;
    engine::Ref<engine::GameObject> LevelsPanel;
    engine::Ref<engine::GameObject> HighlightState;
    engine::Ref<engine::GameObject> InfoPanel;
    engine::Ref<engine::Text> InfoText;
    bool StartLoadNextScene = false;
    Scenes CurrentScene = Scenes::LevelSelection;
    std::vector<engine::Ref<engine::Button>> LevelButtons;
    std::vector<engine::Ref<engine::GameObject>> Levelhighlights;

    void InitializeAds();
    void InitializeController();
    void InitializeLevels();
    // Level counts from 1.
    void SelectLevel(int Level);
    void OffallSelectors();
    void SwitchLevelState(int Level);
    void NextButton();
    void BackButton();
    void ButtonPressed();

    // The level the screen opens on: the saved level within the playable ones when levels are
    // locked, else 1.
    static int StartingLevel();

protected:
    void Awake() override;
    void Start() override;

private:
    void PlaceHighlight(engine::Button& button);
};

}  // namespace quillon::lumen
