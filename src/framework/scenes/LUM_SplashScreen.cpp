/*
 * Runs the start-up scene in two stages. Start shows the logo and has the session initialise,
 * which calls back into InitializeController; that loads the volumes, starts the timed exit, then
 * seeds and saves the player list. StartGame waits out the delay and hands over to the fader.
 */
#include "framework/scenes/LUM_SplashScreen.h"

#include "framework/save/LUM_SaveSystem.h"
#include "framework/save/PlayerList.h"
#include "framework/save/SaveData.h"
#include "framework/scenes/SceneChange.h"
#include "framework/session/GameManager.h"
#include "framework/settings/LUMSettings.h"
#include "framework/sound/LUM_SFXController.h"
#include "platform/engine/Application.h"
#include "platform/ui/Graphic.h"

namespace quillon::lumen {

void LUM_SplashScreen::Start() {
    if (BrandLogo) {
        BrandLogo->sprite = LUMSettings::GetBrandLogo().value_or("");
        BrandLogo->SetNativeSize();
    }
    engine::Application::SetTargetFrameRate(60);
    GameManager& session = GameManager::Instance();
    // Has to come before InitializeGame, which raises the event during the call and only for
    // subscribers already present.
    session.OnGameInitialized.Subscribe(this, &LUM_SplashScreen::InitializeController);
    session.InitializeGame();
    if (session.IsSFXControllerAvailable()) {
        LUM_SFXController::Instance()->PlaySingleSFX(SoundType::GameSplash);
    }
}

void LUM_SplashScreen::InitializeController() {
    GameManager& session = GameManager::Instance();
    if (session.IsSFXControllerAvailable()) {
        LUM_SFXController::Instance()->LoadDefaultVolumes();
    }
    StartRoutine(StartGame());
    // The session outlives this scene, so a subscription left in place would be called by a later
    // InitializeGame.
    session.OnGameInitialized.Unsubscribe(this, &LUM_SplashScreen::InitializeController);
    const int32_t players = LUMSettings::GetTotalPlayers();
    // A negative count becomes 0 first, since converting -1 to size_t gives a huge number.
    SeedPlayersData(SaveData::Instance()->PlayersData,
                    players > 0 ? static_cast<size_t>(players) : 0);
    LUM_SaveSystem::SaveProgress();
}

engine::Routine LUM_SplashScreen::StartGame() {
    co_await engine::WaitForSecondsRealtime{WaitTime};
    LoadNextScene();
}

void LUM_SplashScreen::LoadNextScene() {
    GameManager::Instance().SessionStartScene = Scenes::SplashScreen;
    FadeToScene(NextScene, false);
}

}  // namespace quillon::lumen
