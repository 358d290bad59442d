/*
 * Prepares the level for play once the session reports that it is initialized.
 * InitializeController gathers the chosen level, player and mode, has them checked in one go, and
 * then lets each step log its own share of the problems; missing levels or players stop the
 * set-up, while the rest only leave something out. Players and items are copied to their spawn
 * markers before BeginLevel destroys unused levels and marker holders. The level clock starts
 * last, after the objective counts and any brief are in place.
 */
#include "framework/level/LUM_GameController.h"

#include <string>
#include <vector>

#include "framework/level/LUM_GameControllerHelpers.h"
#include "framework/level/LevelSetupChecks.h"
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
using namespace game_controller;
using shared::PlacementNames;

// Copies the marker's position and rotation to the object.
void PlaceAt(const engine::Ref<engine::GameObject>& object,
             const engine::Ref<engine::GameObject>& marker) {
    // If either reference is unset, the object stays where the scene has it.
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

// Places each secondary player of the level that can be placed.
void PlaceSecondaryPlayers(const LevelData& level,
                           const std::vector<controllers::PlayerAttributes>& players) {
    if (!level.EnableSecondaryPlayers) {
        return;
    }
    for (const PlayerSpawn& secondary : level.SecondaryPlayers) {
        // An empty result means no problem. The check is made again here because the collected
        // problems do not say which entry they belong to, and it keeps the index below within the
        // list.
        if (!CheckSecondaryPlayer(secondary, level, players.size())) {
            PlaceAt(players[secondary.PlayerIndex].PlayerObject, secondary.SpawnPoint);
        }
    }
}

// `ancestor` is `object` or one of its parents.
bool Holds(const engine::GameObject& ancestor, const engine::GameObject* object) {
    // The walk starts at the object itself, so an object holds itself. A null object gives false.
    for (; object != nullptr; object = object->Parent()) {
        if (object == &ancestor) {
            return true;
        }
    }
    return false;
}

// Logs the problems found at `step`, in their order; tells whether there were any.
bool Report(const std::vector<SetupProblem>& problems, SetupStep step) {
    // Problems of other steps are passed over, so the same list can be handed to each step in turn
    // without a line being logged twice.
    bool any = false;
    for (const SetupProblem& problem : problems) {
        if (problem.step == step) {
            engine::Log::Current().Write(problem.line.level, problem.line.text);
            any = true;
        }
    }
    return any;
}

}  // namespace

void LUM_GameController::Awake() {
    GameManager& session = Session();
    // Subscribed before InitializeGame, so the event is not missed if it is raised during that
    // call.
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
    // Set-up is meant to run once per controller; staying subscribed would run it again on a later
    // event.
    session.OnGameInitialized.Unsubscribe(this, &LUM_GameController::InitializeController);
    session.InitializeGC();
    ResetScene();
    const LevelSetup setup = ChosenSetup();
    const std::vector<SetupProblem> problems = FindSetupProblems(setup);
    // The order matters: PlacePlayers reads the level and player numbers that ChooseLevelAndPlayer
    // stores. If either one fails, setUp_ stays unset, and catches and status reports are ignored.
    if (!ChooseLevelAndPlayer(setup, problems) || !PlacePlayers(problems)) {
        return;
    }
    setUp_ = true;
    if (IsSurvival()) {
        BeginSurvivalLevel();
    } else {
        // Goes before BeginLevel, because it hides all objective markers and BeginLevel then shows
        // the first one. It also moves the items while their spawn markers still exist.
        CheckLevelSetup(problems);
        BeginLevel();
    }
    ShowTargets();
}

void LUM_GameController::ResetScene() {
    SetTimeScale(LUMSettings::GetDefaultTimeScale());
    // A loss or pause left over from the previous level would keep TimerTick from counting.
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

LevelSetup LUM_GameController::ChosenSetup() const {
    const GameManager& session = Session();
    // When the session began in the gameplay scene itself, nothing was chosen in a menu, so level
    // and mode come from the controller's own fields.
    const bool fromGamePlay = session.SessionStartScene == Scenes::GamePlay;
    LevelSetup setup{.levels = Levels,
                     .survivalLevel = SurvivalLevel,
                     .players = Players,
                     .level = fromGamePlay ? StartLevel : session.CurrentLevel,
                     .mode = fromGamePlay ? ModeType : session.CurrentGameMode};
    if (session.SessionStartScene == Scenes::PlayerSelection) {
        setup.player = session.CurrentPlayer;
    } else if (const LevelData* level = setup.ChosenLevel()) {
        // PlayerIndex counts from 0 and player numbers from 1, so index 0 becomes player 1. If the
        // level does not exist, the player keeps its default, and the checks stop at the level
        // anyway.
        setup.player = level->PrimaryPlayer.PlayerIndex + 1;
    }
    return setup;
}

bool LUM_GameController::ChooseLevelAndPlayer(const LevelSetup& setup,
                                              const std::vector<SetupProblem>& problems) {
    DebugStartPlayer = false;
    if (Report(problems, SetupStep::Levels)) {
        return false;
    }
    // All levels are hidden first, so that only the one played is shown again later.
    for (const LevelData& level : Levels) {
        SetActive(level.LevelObject, false);
    }
    SetActive(SurvivalLevel.LevelObject, false);

    currentLevel = setup.level;
    if (Report(problems, SetupStep::ChosenLevel)) {
        return false;
    }
    currentPlayer = setup.player;
    StartLevel = currentLevel;
    StartPlayer = currentPlayer;
    GameManager& session = Session();
    // The session takes over the choice, even one that came from the controller's fields, because
    // LoadNextLevel counts on from this number.
    session.CurrentLevel = currentLevel;
    session.CurrentGameMode = setup.mode;
    return true;
}

bool LUM_GameController::PlacePlayers(const std::vector<SetupProblem>& problems) {
    if (Report(problems, SetupStep::Players)) {
        return false;
    }
    if (DeactivateOnStart) {
        for (const auto& player : Players) {
            SetActive(player.PlayerObject, false);
        }
    }
    // A wrong player number is logged but does not stop the level: true is returned, and neither
    // primary nor secondary players are placed.
    if (Report(problems, SetupStep::ChosenPlayer)) {
        return true;
    }
    const LevelData& placed = PlayedLevel();
    // The primary index is tested against the list, but the player moved is the chosen one, which
    // may differ after player selection. It takes the primary player's spawn point.
    const int32_t primary = CurrentLevelData().PrimaryPlayer.PlayerIndex;
    if (primary >= 0 && primary < static_cast<int32_t>(Players.size())) {
        PlaceAt(Players[currentPlayer - 1].PlayerObject, placed.PrimaryPlayer.SpawnPoint);
    }
    SwitchPlayer(currentPlayer, true);

    // The result is not needed: faulty entries are only logged here, and PlaceSecondaryPlayers
    // skips them by itself.
    Report(problems, SetupStep::SecondaryPlayers);
    PlaceSecondaryPlayers(placed, Players);
    return true;
}

void LUM_GameController::CheckLevelSetup(const std::vector<SetupProblem>& problems) {
    Report(problems, SetupStep::LevelContents);
    const LevelData& level = CurrentLevelData();
    for (const ObjectivesInfo& objective : level.Objectives) {
        SetActive(objective.ObjectiveMarker, false);
    }
    PlaceItems(level);
}

void LUM_GameController::BeginLevel() {
    for (size_t i = 0; i < Levels.size(); ++i) {
        const LevelData& level = Levels[i];
        // Level numbers count from 1, so with level 3 chosen the entry at index 2 is shown and the
        // other level objects are destroyed.
        if (static_cast<int32_t>(i) + 1 == currentLevel) {
            SetActive(level.LevelObject, true);
        } else if (level.LevelObject) {
            engine::Destroy(*level.LevelObject);
        }
        // Done for the played level too, which is why players and items must have been placed by
        // now: their markers may go with the holder.
        RemoveSpawnHolder(level);
    }
    const LevelData& level = CurrentLevelData();
    TotalObjectives = RemainingObjectives = static_cast<int32_t>(level.Objectives.size());
    CompletedObjectives = 0;
    // The session's count is the one that decides the end: the level is won when it reaches 0, and
    // the clock runs only while it is above 0.
    Session().Objectives = TotalObjectives;
    LevelTime = level.TotalSeconds();
    // The brief goes up before the first tick, so the tick finds the game paused.
    if (!level.Objectives.empty()) {
        AnnounceNextObjective();
    }
    StartTimer(level);
}

// The survival level needs at least one objective, since the clock does not count down with none
// and the level could not be won by lasting out the time. Reasons are switched off, so a loss
// shows no reason panel.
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
    // As in BeginLevel, the brief comes before the timer, so that the first tick already finds the
    // game paused.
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

// The holder is the parent of the primary spawn marker. A marker without a parent is left alone,
// as is a holder that IsProtected finds to contain something still needed.
void LUM_GameController::RemoveSpawnHolder(const LevelData& level) {
    const engine::GameObject* marker = level.PrimaryPlayer.SpawnPoint.Get();
    engine::GameObject* holder = marker != nullptr ? marker->Parent() : nullptr;
    if (holder != nullptr && !IsProtected(*holder)) {
        engine::Destroy(*holder);
    }
}

bool LUM_GameController::IsProtected(const engine::GameObject& object) const {
    // True for a root object and for anything that is, or contains, this controller, a level or a
    // player. If a marker sits directly under its level object, the holder is that level and
    // stays; a group between the two may be removed.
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

// Shows the starting targets; updateKills later lowers the same counters and rewrites the same
// labels.
void LUM_GameController::ShowTargets() {
    const LevelData& level = CurrentLevelData();
    for (const CatchRule& rule : kCatchRules) {
        SetText(CounterLabel(rule.kind), std::to_string(level.*rule.target));
    }
}

void LUM_GameController::AnnounceNextObjective() {
    const std::vector<ObjectivesInfo>& objectives = CurrentLevelData().Objectives;
    // The number announced so far is also the index of the next objective. With two objectives,
    // the first call shows marker 0, the second swaps it for marker 1, and a third hides marker 1
    // and returns. The count rises only while it is below the list size, which keeps announced - 1
    // in range.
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
    // CheckLevelStatus raises the completed count before it announces, so the brief appears for
    // the first objective only.
    if (EnableBriefing && CompletedObjectives == 0) {
        ShowBrief(CurrentLevelData().LevelBrief);
    }
}

// Play stays paused until HideLevelBrief restores the time scale and the play state.
void LUM_GameController::ShowBrief(const std::string& brief) {
    SetText(Interface.BriefingText, brief);
    SetActive(Interface.LevelBrief, true);
    SetTimeScale(LUMSettings::GetPauseTimeScale());
    SetPlayState(GameState::GamePaused);
}

}  // namespace quillon::lumen
