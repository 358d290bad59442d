#pragma once

#include <cstdint>

#include "framework/session/GameTypes.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace quillon::lumen {

class LUM_GameController;

// The player's journey through the scenes; one per process, created on first use.
class GameManager {
public:
    // Initialise routines of scene controllers, run by InitializeGame in the order added.
    using onGameInitialized = engine::Event<>;

    // Created on first access, which also fills the shared settings and creates the fader and the
    // mediation object.
    static GameManager& Instance();
    // Paused, or the level has ended: what interval ads wait out.
    static bool IsPlayInterrupted();

    onGameInitialized OnGameInitialized;
    int32_t CurrentLevel = 1;
    int32_t CurrentPlayer = 1;
    int32_t Objectives = 1;
    bool FirstLaunch = true;
    Scenes SessionStartScene = Scenes::GamePlay;
    Scenes NextSceneToLoad = Scenes::SplashScreen;
    GameMode CurrentGameMode = GameMode::LevelMode;
    GameState CurrentGameState = GameState::None;
    engine::Ref<LUM_GameController> GC;

    // Loads the save data once per process, then runs the waiting initialise routines.
    void InitializeGame();
    void CreateGameObjects();
    void InitializeGC();
    void ObjectiveComplete();
    void GameLoose(int reasonIndex);
    void SwitchPlayer(int index, bool active);
    void PauseTimer() { CurrentGameState = GameState::GamePaused; }
    void ResumeTimer() { CurrentGameState = GameState::GameResumed; }
    // True while the sound controller's instance exists and is not being destroyed.
    bool IsSFXControllerAvailable() const;
};

}  // namespace quillon::lumen
