#include "framework/level/LUM_GameController.h"

#include <string>
#include <vector>

#include <fmt/format.h>

#include "framework/level/LUM_GameControllerHelpers.h"
#include "framework/session/GameManager.h"
#include "framework/settings/LUMSettings.h"
#include "framework/sound/LUM_SFXController.h"
#include "mediation/AdWeave.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

// Setting the level up: the level and player chosen, placed and shown, the objectives armed.
namespace quillon::lumen {

namespace {

using adweave::AdType;
using game_controller::Ads;
using game_controller::Session;
using game_controller::SetActive;
using game_controller::SetText;
using game_controller::SetTimeScale;
using game_controller::Sound;
using shared::PlacementNames;

// Copies the marker's position and rotation to the object.
void PlaceAt(const engine::Ref<engine::GameObject>& object,
             const engine::Ref<engine::GameObject>& marker) {
    if (object && marker) {
        object->GetTransform().SetPosition(marker->GetTransform().Position());
        object->GetTransform().SetRotation(marker->GetTransform().Rotation());
    }
}

void PlaceItems(const LevelData& level) {
    for (const ItemSpawner& item : level.Items) {
        PlaceAt(item.Item, item.SpawnPoint);
    }
}

// `ancestor` is `object` or one of its parents.
bool Holds(const engine::GameObject& ancestor, const engine::GameObject* object) {
    for (; object != nullptr; object = object->Parent()) {
        if (object == &ancestor) {
            return true;
        }
    }
    return false;
}

}  // namespace

void LUM_GameController::Awake() {
    GameManager& session = Session();
    session.OnGameInitialized.Subscribe(this, &LUM_GameController::InitializeController);
    session.InitializeGame();
    pausePlacement = LUMSettings::GetPlacementByName(PlacementNames::PauseScreen);
    levelCompletePlacement = LUMSettings::GetPlacementByName(PlacementNames::LevelComplete);
    levelFailedPlacement = LUMSettings::GetPlacementByName(PlacementNames::LevelFailed);
    if (LUM_SFXController* sound = Sound()) {
        sound->CrossFadeMusicLoop(SoundType::GamePlayMusic);
    }
    engine::Application::SetTargetFrameRate(60);
}

void LUM_GameController::Start() {
    if (LUM_SFXController* sound = Sound()) {
        sound->PlayMusicLoop(SoundType::MenusMusic);
    }
}

void LUM_GameController::InitializeController() {
    GameManager& session = Session();
    session.OnGameInitialized.Unsubscribe(this, &LUM_GameController::InitializeController);
    session.InitializeGC();
    ResetScene();
    if (!ChooseLevelAndPlayer() || !PlacePlayers()) {
        return;
    }
    setUp_ = true;
    if (IsSurvival()) {
        BeginSurvivalLevel();
    } else {
        CheckLevelSetup();
        BeginLevel();
    }
    ShowTargets();
}

void LUM_GameController::ResetScene() {
    SetTimeScale(LUMSettings::GetDefaultTimeScale());
    Session().CurrentGameState = GameState::None;
    CurrentScene = Scenes::GamePlay;
    PlayableLevels = LUMSettings::GetPlayableLevels();
    SetActive(Interface.PauseScreen, false);
    Ads().HideAd(AdType::MediumRectangle);
    for (const auto* panel :
         {&Interface.LevelBrief, &Interface.LevelFailed, &Interface.LevelComplete,
          &Interface.GameComplete, &Interface.RewardsPanel, &Interface.GameTimer,
          &Interface.ReasonPanel}) {
        SetActive(*panel, false);
    }
}

bool LUM_GameController::ChooseLevelAndPlayer() {
    DebugStartPlayer = false;
    if (Levels.empty()) {
        engine::LogError("You have not defined any levels in the editor!");
        return false;
    }
    for (const LevelData& level : Levels) {
        SetActive(level.LevelObject, false);
    }
    SetActive(SurvivalLevel.LevelObject, false);

    GameManager& session = Session();
    const bool fromGamePlay = session.SessionStartScene == Scenes::GamePlay;
    currentLevel = fromGamePlay ? StartLevel : session.CurrentLevel;
    if (currentLevel < 1 || currentLevel > static_cast<int32_t>(Levels.size())) {
        engine::LogError(
            fmt::format("Level->{0} has not been defined in the editor !", currentLevel));
        return false;
    }
    currentPlayer = session.SessionStartScene == Scenes::PlayerSelection
                        ? session.CurrentPlayer
                        : CurrentLevelData().PrimaryPlayer.PlayerIndex + 1;
    StartLevel = currentLevel;
    StartPlayer = currentPlayer;
    session.CurrentLevel = currentLevel;
    if (fromGamePlay) {
        session.CurrentGameMode = ModeType;
    }
    return true;
}

bool LUM_GameController::PlacePlayers() {
    if (Players.empty()) {
        engine::LogError("No Players have been assigned in the inspector !");
        return false;
    }
    if (DeactivateOnStart) {
        for (const auto& player : Players) {
            SetActive(player.PlayerObject, false);
        }
    }
    const int32_t count = static_cast<int32_t>(Players.size());
    if (currentPlayer < 1 || currentPlayer > count) {
        engine::LogError(
            fmt::format("Player->{0} has not been assigned in the inspector !", currentPlayer));
        return true;
    }
    const LevelData& placed = PlayedLevel();
    const int32_t primary = CurrentLevelData().PrimaryPlayer.PlayerIndex;
    if (primary >= 0 && primary < count) {
        PlaceAt(Players[currentPlayer - 1].PlayerObject, placed.PrimaryPlayer.SpawnPoint);
    }
    SwitchPlayer(currentPlayer, true);

    if (!placed.EnableSecondaryPlayers) {
        return true;
    }
    for (const PlayerSpawn& secondary : placed.SecondaryPlayers) {
        if (secondary.PlayerIndex == placed.PrimaryPlayer.PlayerIndex) {
            engine::LogError(
                fmt::format("Secondary player at Index->{0} already specified as primary !",
                            secondary.PlayerIndex));
        } else if (secondary.PlayerIndex < 0 || secondary.PlayerIndex >= count) {
            engine::LogError(
                fmt::format("Player at Index->{0} has not been assigned in the inspector !",
                            secondary.PlayerIndex));
        } else {
            PlaceAt(Players[secondary.PlayerIndex].PlayerObject, secondary.SpawnPoint);
        }
    }
    if (placed.SecondaryPlayers.empty()) {
        engine::LogWarning(fmt::format(
            "You have not specified any secondary players for Level->{0}", currentLevel));
    }
    return true;
}

void LUM_GameController::CheckLevelSetup() {
    const LevelData& level = CurrentLevelData();
    if (level.Objectives.empty()) {
        engine::LogError("No Objectives have been defined in the inspector !");
    }
    for (size_t i = 0; i < level.Objectives.size(); ++i) {
        SetActive(level.Objectives[i].ObjectiveMarker, false);
        if (level.Objectives[i].Instruction.empty()) {
            engine::LogWarning(fmt::format(
                "Please write insctruction for Level->{0} Objective->{1} in the inspector !",
                currentLevel, i + 1));
        }
    }
    PlaceItems(level);
    if (level.EnableRewards && level.LevelRewards.empty()) {
        engine::LogError("No Rewards have been defined in the inspector !");
    }
}

void LUM_GameController::BeginLevel() {
    for (size_t i = 0; i < Levels.size(); ++i) {
        const LevelData& level = Levels[i];
        if (static_cast<int32_t>(i) + 1 == currentLevel) {
            SetActive(level.LevelObject, true);
        } else if (level.LevelObject) {
            engine::Destroy(*level.LevelObject);
        }
        RemoveSpawnHolder(level);
    }
    const LevelData& level = CurrentLevelData();
    TotalObjectives = RemainingObjectives = static_cast<int32_t>(level.Objectives.size());
    CompletedObjectives = 0;
    Session().Objectives = TotalObjectives;
    LevelTime = level.TotalSeconds();
    // The brief goes up before the first tick, so the tick finds the game paused.
    if (!level.Objectives.empty()) {
        AnnounceNextObjective();
    }
    StartTimer(level);
}

void LUM_GameController::BeginSurvivalLevel() {
    EnableReason = false;
    HideObjectiveContainer();
    TotalObjectives = RemainingObjectives = static_cast<int32_t>(SurvivalLevel.Objectives.size());
    CompletedObjectives = 0;
    Session().Objectives = TotalObjectives;
    LevelTime = SurvivalLevel.TotalSeconds();
    for (const LevelData& level : Levels) {
        if (level.LevelObject) {
            engine::Destroy(*level.LevelObject);
        }
    }
    SetActive(SurvivalLevel.LevelObject, true);
    PlaceItems(SurvivalLevel);
    if (EnableSurvivalBriefing) {
        ShowBrief(SurvivalLevel.LevelBrief);
    }
    StartTimer(SurvivalLevel);
}

void LUM_GameController::HideObjectiveContainer() {
    if (!Interface.ObjectiveText) {
        return;
    }
    engine::GameObject& label = Interface.ObjectiveText->GetGameObject();
    engine::GameObject* container = label.Parent();
    // A label placed straight on the canvas is its own container: the screen stays up.
    if (container == nullptr || container->GetComponent<engine::Canvas>() != nullptr) {
        label.SetActive(false);
    } else {
        container->SetActive(false);
    }
}

void LUM_GameController::RemoveSpawnHolder(const LevelData& level) {
    const engine::GameObject* marker = level.PrimaryPlayer.SpawnPoint.Get();
    engine::GameObject* holder = marker != nullptr ? marker->Parent() : nullptr;
    if (holder != nullptr && !IsProtected(*holder)) {
        engine::Destroy(*holder);
    }
}

bool LUM_GameController::IsProtected(const engine::GameObject& object) const {
    if (object.Parent() == nullptr || Holds(object, &GetGameObject()) ||
        Holds(object, SurvivalLevel.LevelObject.Get())) {
        return true;
    }
    for (const LevelData& level : Levels) {
        if (Holds(object, level.LevelObject.Get())) {
            return true;
        }
    }
    for (const auto& player : Players) {
        if (Holds(object, player.PlayerObject.Get())) {
            return true;
        }
    }
    return false;
}

void LUM_GameController::ShowTargets() {
    const LevelData& level = CurrentLevelData();
    for (const CatchRule& rule : kCatchRules) {
        SetText(CounterLabel(rule.kind), std::to_string(level.*rule.target));
    }
}

void LUM_GameController::AnnounceNextObjective() {
    const std::vector<ObjectivesInfo>& objectives = CurrentLevelData().Objectives;
    const size_t announced = static_cast<size_t>(ObjectiveMarkerCount);
    if (announced > 0) {
        SetActive(objectives[announced - 1].ObjectiveMarker, false);
    }
    if (announced >= objectives.size()) {
        return;
    }
    const ObjectivesInfo& next = objectives[announced];
    SetActive(next.ObjectiveMarker, true);
    SetText(Interface.ObjectiveText, next.Instruction);
    ++ObjectiveMarkerCount;
    if (EnableBriefing && CompletedObjectives == 0) {
        ShowBrief(CurrentLevelData().LevelBrief);
    }
}

void LUM_GameController::ShowBrief(const std::string& brief) {
    SetText(Interface.BriefingText, brief);
    SetActive(Interface.LevelBrief, true);
    SetTimeScale(LUMSettings::GetPauseTimeScale());
    SetPlayState(GameState::GamePaused);
}

}  // namespace quillon::lumen
