/*
 * Declares the main menu component: the refs and options it works with, and the handlers for its
 * buttons. Play and ShowBehindLoading are private because they are the shared steps behind the
 * mode buttons and the panel buttons. StartLoadNextScene ties the play buttons together, since
 * whichever is pressed first blocks the other.
 */
#pragma once

#include <optional>
#include <string>

#include "framework/session/GameTypes.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "shared/ProjectEnums.h"

namespace engine {
class GameObject;
}

namespace quillon::lumen {

// A declaration is enough for the Ref below; the source file includes the full type to call it.
class LUM_FakeLoadingScreen;

// The main menu's buttons; the menu touches RateUs, MoreGames and Reset only.
struct MainMenu_UI {
    engine::Ref<engine::GameObject> SurvivalButton;
    engine::Ref<engine::GameObject> ExitScreen;
    engine::Ref<engine::GameObject> RateUs;
    engine::Ref<engine::GameObject> MoreGames;
    engine::Ref<engine::GameObject> Reset;
    engine::Ref<engine::GameObject> GameStore;
    engine::Ref<engine::GameObject> Facebook;
    engine::Ref<engine::GameObject> Youtube;
    engine::Ref<engine::GameObject> Instagram;
};

// The main menu: menu music and ads, level and survival mode, the mode and character panels
// behind a fake loading overlay, and the secondary buttons.
class LUM_MainMenu : public engine::Component {
public:
    // Where level mode leads; survival mode goes to SurvivalModeScene instead. EnableLoadingScreen
    // applies to both.
    Scenes NextScene = Scenes::MainMenu;
    bool EnableLoadingScreen = false;
    bool EnableSurvivalMode = false;
    Scenes SurvivalModeScene = Scenes::GamePlay;
    std::optional<std::string> ShareMessage;
    engine::Ref<engine::GameObject> SettingsScreen;
    // The panel that OpenExitScreen and CloseExitScreen switch; the ref of the same name in
    // MainMenuUI is a separate one they do not touch.
    engine::Ref<engine::GameObject> ExitScreen;
    MainMenu_UI MainMenuUI;
    // Set by Play and not cleared by this class, so one menu instance starts at most one game.
    bool StartLoadNextScene = false;
    Scenes CurrentScene = Scenes::MainMenu;
    engine::Ref<engine::GameObject> ModeSelection;
    engine::Ref<engine::GameObject> Characterselect;
    engine::Ref<engine::GameObject> LoadingScreen;
    engine::Ref<LUM_FakeLoadingScreen> FakeLoadingScreen;

    void InitializeAds();
    void InitializeController();
    void PlayLevelsMode();
    void PlaySurvivalMode();
    // Expects CurrentGameMode to be set in the session already, and does not guard against
    // repeated calls.
    void LoadNextScene();
    void OpenModeSelection();
    void Characterselection();
    void OpenSettingsScreen();
    void CloseSettingsScreen();
    void OpenExitScreen();
    void CloseExitScreen();
    void ExitGame();
    void ShareGame();
    void PrivacyDialogue();
    void OpenMoreGames();
    void RateGame();
    void ResetGame();
    void ButtonPressed();

protected:
    void Awake() override;
    void Start() override;

private:
    void Play(GameMode mode);
    void ShowBehindLoading(const engine::Ref<engine::GameObject>& panel,
                           shared::PlacementNames placement);
};

}  // namespace quillon::lumen
