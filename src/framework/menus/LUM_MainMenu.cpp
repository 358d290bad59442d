/*
 * Handles the main menu's buttons. Awake hooks InitializeController to the session's
 * initialization event, and that handler hides what the platform or project stage should not show.
 * Both play modes go through Play, which stores the mode in the session, from where LoadNextScene
 * reads it to pick the scene. The mode and character panels share ShowBehindLoading, which covers
 * the screen and requests an interstitial. The remaining handlers switch panels, hand over to
 * platform services or reset the saved progress.
 */
#include "framework/menus/LUM_MainMenu.h"

#include "framework/save/LUM_SaveSystem.h"
#include "framework/save/SaveData.h"
#include "framework/scenes/LUM_FakeLoadingScreen.h"
#include "framework/scenes/SceneChange.h"
#include "framework/session/GameManager.h"
#include "framework/settings/LUMSettings.h"
#include "framework/sound/LUM_SFXController.h"
#include "mediation/AdWeave.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/services/AlertDialog.h"
#include "platform/services/ShareSheet.h"
#include "platform/services/StoreReview.h"

namespace quillon::lumen {

namespace {

using adweave::AdType;
using shared::PlacementNames;
using shared::Platforms;

// Skips refs that are not set, so a scene can leave out a panel or button without each caller
// having to check.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

}  // namespace

void LUM_MainMenu::Awake() {
    GameManager& session = GameManager::Instance();
    // Comes before InitializeGame so that an event raised within that call still reaches the menu.
    session.OnGameInitialized.Subscribe(this, &LUM_MainMenu::InitializeController);
    session.InitializeGame();
    InitializeAds();
}

void LUM_MainMenu::Start() {
    if (GameManager::Instance().IsSFXControllerAvailable()) {
        LUM_SFXController& sound = *LUM_SFXController::Instance();
        sound.ResumMusicLoop();
        sound.PlayMusicLoop(SoundType::MenusMusic);
    }
}

void LUM_MainMenu::InitializeAds() {
    adweave::AdWeave& ads = *adweave::AdWeave::Instance();
    ads.ShowAd(AdType::Interstitial, PlacementNames::MainMenu);
    ads.ShowAd(AdType::Banner, PlacementNames::Banner);
}

void LUM_MainMenu::InitializeController() {
    // The handler needs to run only once per menu, so it removes itself first.
    GameManager::Instance().OnGameInitialized.Unsubscribe(this,
                                                          &LUM_MainMenu::InitializeController);
    SetActive(SettingsScreen, false);
    // RateGame does nothing on this platform, so its button would be dead; MoreGames goes with it.
    if (LUMSettings::GetPlatform() == Platforms::UDP) {
        SetActive(MainMenuUI.RateUs, false);
        SetActive(MainMenuUI.MoreGames, false);
    }
    // ResetGame wipes the progress without asking for confirmation, so its button is kept out of
    // production.
    if (LUMSettings::GetProjectStage() == Stage::PRODUCTION) {
        SetActive(MainMenuUI.Reset, false);
    }
}

void LUM_MainMenu::PlayLevelsMode() {
    Play(GameMode::LevelMode);
}

void LUM_MainMenu::PlaySurvivalMode() {
    Play(GameMode::SurvivalMode);
}

// Common path of both modes. The flag lets only the first press through, so a quick second press
// can neither start another fade nor change the mode after the scene was chosen.
void LUM_MainMenu::Play(GameMode mode) {
    if (StartLoadNextScene) {
        return;
    }
    ButtonPressed();
    StartLoadNextScene = true;
    GameManager& session = GameManager::Instance();
    session.SessionStartScene = CurrentScene;
    // Must be set before LoadNextScene, which takes the mode from the session and not as an
    // argument.
    session.CurrentGameMode = mode;
    LoadNextScene();
}

// Does not test StartLoadNextScene itself; Play does that before calling.
void LUM_MainMenu::LoadNextScene() {
    const bool survival = GameManager::Instance().CurrentGameMode == GameMode::SurvivalMode;
    FadeToScene(survival ? SurvivalModeScene : NextScene, EnableLoadingScreen);
}

// The panel is not activated here but handed to FakeLoadingScreen. The overlay goes up before the
// ad is requested, so the menu is already covered by then.
void LUM_MainMenu::ShowBehindLoading(const engine::Ref<engine::GameObject>& panel,
                                     PlacementNames placement) {
    SetActive(LoadingScreen, true);
    if (FakeLoadingScreen) {
        FakeLoadingScreen->StartFakeLoading(panel.Get());
    }
    adweave::AdWeave::Instance()->ShowAd(AdType::Interstitial, placement);
}

void LUM_MainMenu::OpenModeSelection() {
    ShowBehindLoading(ModeSelection, PlacementNames::ModeSelection);
}

void LUM_MainMenu::Characterselection() {
    ShowBehindLoading(Characterselect, PlacementNames::PlayerSelection);
}

void LUM_MainMenu::OpenSettingsScreen() {
    ButtonPressed();
    SetActive(SettingsScreen, true);
}

void LUM_MainMenu::CloseSettingsScreen() {
    ButtonPressed();
    SetActive(SettingsScreen, false);
}

void LUM_MainMenu::OpenExitScreen() {
    ButtonPressed();
    SetActive(ExitScreen, true);
}

void LUM_MainMenu::CloseExitScreen() {
    ButtonPressed();
    SetActive(ExitScreen, false);
}

void LUM_MainMenu::ExitGame() {
    engine::Application::Quit();
}

void LUM_MainMenu::ShareGame() {
    engine::services::ShareSheet sheet;
    sheet.text = engine::Application::productName() + "\n Get this game now , It is awesome !";
    sheet.url = LUMSettings::GetRateUsURL().value_or("");
    // Only a completed share is answered; any other result ends without a message. The callback
    // captures nothing, so it does not depend on the menu still existing when the sheet closes.
    engine::services::ShareSheets::Show(std::move(sheet), [](engine::services::ShareResult result) {
        if (result == engine::services::ShareResult::Done) {
            engine::services::AlertDialogs::Show({"Share Successfull",
                                                  "Thank you for sharing our game.",
                                                  {},
                                                  engine::services::AlertButton{"Ok", {}}});
        }
    });
}

void LUM_MainMenu::PrivacyDialogue() {
    adweave::AdWeave::Instance()->ShowConsentDialogue();
}

void LUM_MainMenu::OpenMoreGames() {
    ButtonPressed();
    // The address is optional: without one the press only makes its sound.
    if (const auto url = LUMSettings::GetMoreGamesURL()) {
        engine::Application::OpenURL(*url);
    }
}

// Two platforms ask for a review through the store service, while Amazon opens the configured
// address if there is one. The switch has no default, so compilers can warn when a new Platforms
// value is not handled.
void LUM_MainMenu::RateGame() {
    switch (LUMSettings::GetPlatform()) {
        case Platforms::Google:
        case Platforms::Apple:
            engine::services::StoreReview::Request();
            break;
        case Platforms::Amazon:
            if (const auto url = LUMSettings::GetRateUsURL()) {
                engine::Application::OpenURL(*url);
            }
            break;
        case Platforms::UDP:
            break;
    }
}

void LUM_MainMenu::ResetGame() {
    // The order matters: the old data is dropped before the stored progress is deleted, and a
    // default SaveData is in place before LoadProgress runs. Nothing that needs
    // SaveData::Instance() should be added between the two SetInstance calls.
    SaveData::SetInstance(nullptr);
    LUM_SaveSystem::DeleteProgress();
    SaveData::SetInstance(std::make_unique<SaveData>());
    LUM_SaveSystem::LoadProgress();
}

void LUM_MainMenu::ButtonPressed() {
    PlayButtonSound();
}

}  // namespace quillon::lumen
