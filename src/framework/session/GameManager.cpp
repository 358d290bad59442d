/*
 * Holds the state that has to survive scene changes and passes level outcomes to the level's
 * controller. Scene controllers subscribe to OnGameInitialized and then call InitializeGame, which
 * raises it. InitializeGC looks up the controller that ObjectiveComplete, GameLoose and
 * SwitchPlayer report to; without one, they report nothing.
 */
#include "framework/session/GameManager.h"

#include <memory>

#include "framework/level/LUM_GameController.h"
#include "framework/save/LUM_SaveSystem.h"
#include "framework/save/SaveData.h"
#include "framework/scenes/FadeSystem.h"
#include "framework/settings/LUMSettings.h"
#include "framework/sound/LUM_SFXController.h"
#include "mediation/AdWeave.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Process.h"

namespace quillon::lumen {

namespace {

struct GameManagerSlot {
    std::unique_ptr<GameManager> instance;
};

}  // namespace

GameManager& GameManager::Instance() {
    auto& slot = engine::Process::Current().State<GameManagerSlot>();
    if (!slot.instance) {
        // The slot is filled before CreateGameObjects runs, so a call to Instance made from there
        // finds this object instead of starting a second construction.
        slot.instance = std::make_unique<GameManager>();
        slot.instance->CreateGameObjects();
    }
    return *slot.instance;
}

void GameManager::CreateGameObjects() {
    LUMSettings::OverrideSharedData();
    engine::GameObject& fader = engine::GameObject::Create("FadeSystem");
    fader.AddComponent<FadeSystem>().Initialize(fader);
    adweave::AdWeave::Instance();
}

void GameManager::InitializeGame() {
    // A later call keeps the progress already in memory and only raises the event again.
    if (SaveData::Instance() == nullptr) {
        SaveData::SetInstance(std::make_unique<SaveData>());
        LUM_SaveSystem::LoadProgress();
    }
    if (OnGameInitialized.Count() > 0) {
        OnGameInitialized.Raise();
    }
}

// Has to run once the level's tagged object exists; if none is found, GC is cleared rather than
// left on an earlier controller.
void GameManager::InitializeGC() {
    engine::GameObject* tagged = engine::FindWithTag("GameController");
    GC = tagged != nullptr ? tagged->GetComponent<LUM_GameController>() : nullptr;
}

void GameManager::ObjectiveComplete() {
    // A negative count turns reporting off. From 1, a call lowers the count to 0 and reports; a
    // further call leaves it at 0 and reports again.
    if (Objectives < 0 || !GC) {
        return;
    }
    if (Objectives > 0) {
        --Objectives;
    }
    GC->CheckLevelStatus(0);
}

void GameManager::GameLoose(int reasonIndex) {
    // The first loss wins: a second call, even with another reason, is logged and ignored while
    // the state stays GameLoose.
    if (CurrentGameState == GameState::GameLoose) {
        engine::LogWarning("Game loose is being called multiple times !");
        return;
    }
    CurrentGameState = GameState::GameLoose;
    if (GC) {
        GC->CheckLevelStatus(reasonIndex);
    }
}

void GameManager::SwitchPlayer(int index, bool active) {
    if (GC) {
        GC->SwitchPlayer(index, active);
    }
}

bool GameManager::IsSFXControllerAvailable() const {
    const LUM_SFXController* sound = LUM_SFXController::Instance();
    return sound != nullptr && !sound->IsDestroying();
}

bool GameManager::IsPlayInterrupted() {
    const GameState state = Instance().CurrentGameState;
    return state == GameState::GamePaused || state == GameState::GameLoose ||
           state == GameState::GameWin;
}

}  // namespace quillon::lumen
