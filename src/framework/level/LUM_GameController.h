#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/level/CatchRules.h"
#include "framework/level/LevelTypes.h"
#include "framework/session/GameTypes.h"
#include "framework/settings/LUMSettingsTypes.h"
#include "framework/sound/SoundType.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine

namespace quillon::lumen {

struct LevelSetup;
struct SetupProblem;

// Runs the gameplay scene: picks the level and player, places them, arms the objectives and the
// one-second timer, counts catches, and ends the level once with its panels, rewards and unlock.
// The scene tags its object "GameController" and fills the fields before activating it.
// Its code is split by phase: LUM_GameControllerSetup.cpp, ...Play.cpp and ...End.cpp.
class LUM_GameController : public engine::Component {
public:
    Scenes PreviousScene = Scenes::MainMenu;
    Scenes NextScene = Scenes::GamePlay;
    bool EnableLoadingScreen = false;
    GameMode ModeType = GameMode::LevelMode;
    int32_t StartLevel = 1;
    bool DebugStartPlayer = false;
    int32_t StartPlayer = 1;
    int32_t LevelTime = 0;
    int32_t TotalObjectives = 0;
    int32_t CompletedObjectives = 0;
    int32_t RemainingObjectives = 0;
    GamePlayUI Interface;
    bool DeactivateOnStart = true;
    std::vector<controllers::PlayerAttributes> Players;
    bool EnableBriefing = true;
    std::vector<LevelData> Levels;
    bool EnableSurvivalBriefing = true;
    LevelData SurvivalLevel;
    bool EnableReason = true;
    std::vector<GameOverReason> Reasons;
    float GameWinDelay = 2;
    float GameLooseDelay = 2;
    int32_t RateCounter = 3;
    int32_t PlayableLevels = 10;
    int32_t currentLevel = 1;
    int32_t currentPlayer = 1;
    int32_t minutes = 0;
    int32_t seconds = 0;
    std::string currentTime;
    int32_t Rewardamount = 0;
    int32_t ObjectiveMarkerCount = 0;
    engine::Ref<engine::GameObject> MainPlayer;
    Scenes CurrentScene = Scenes::GamePlay;
    bool StartLoadNextScene = false;
    std::optional<AdPlacements> pausePlacement;
    std::optional<AdPlacements> levelCompletePlacement;
    std::optional<AdPlacements> levelFailedPlacement;
    engine::Ref<engine::GameObject> CapturedText;
    engine::Ref<engine::Text> bullText;
    engine::Ref<engine::Text> horseText;
    engine::Ref<engine::Text> deerText;
    engine::Ref<engine::Text> goatText;
    engine::Ref<engine::Text> cowText;
    engine::Ref<engine::Text> zebraText;
    engine::Ref<engine::Text> sheepText;
    engine::Ref<engine::Text> pigText;
    engine::Ref<engine::Text> stagText;
    int32_t reward = 0;
    float TimePerct = 0;
    engine::Ref<engine::AudioSource> CatchSound;  // the controller's own source

    // Ends the level when its objectives are done or it was lost; reasonIndex picks the
    // game-over reason shown. Once the level has ended, further reports change nothing.
    virtual void CheckLevelStatus(int reasonIndex);
    // Switches to player `index` (1-based), hiding the current one when `active` is true.
    virtual void SwitchPlayer(int index, bool active);
    // One catch of the animal whose object name is given.
    void updateKills(const std::string& name);

    void PauseGame();
    void ResumeGame();
    void OpenSettings();
    void CloseSettings();
    void HideLevelBrief();
    void LoadCurrentLevel();
    void LoadNextLevel();
    void LoadPreviousLevel();

    // The counter label of an animal kind.
    engine::Ref<engine::Text>& CounterLabel(AnimalKind kind);

    // The outcome once the level has ended: GameWin or GameLoose.
    std::optional<GameState> Outcome() const { return outcome_; }

protected:
    void Awake() override;
    void Start() override;

private:
    void InitializeController();
    void ResetScene();
    // The level, player and mode the session starts the scene with.
    LevelSetup ChosenSetup() const;
    bool ChooseLevelAndPlayer(const LevelSetup& setup, const std::vector<SetupProblem>& problems);
    bool PlacePlayers(const std::vector<SetupProblem>& problems);
    void CheckLevelSetup(const std::vector<SetupProblem>& problems);
    void BeginLevel();
    void BeginSurvivalLevel();
    void StartTimer(const LevelData& level);
    void ShowTargets();
    void RemoveSpawnHolder(const LevelData& level);
    bool IsProtected(const engine::GameObject& object) const;
    void AnnounceNextObjective();
    void ShowBrief(const std::string& brief);
    void HideObjectiveContainer();

    engine::Routine LevelTimer();
    void TimerTick();
    void ShowTime();

    void ShowGameOverReason(int reasonIndex);
    void GiveRewards();
    void UnlockNextLevel();
    void EndWon();
    void EndLost(int reasonIndex);
    engine::Routine EndSequence(bool won);
    void ShowEndAds(shared::PlacementNames placement);

    void SetPlayState(GameState state);
    void PlayCue(SoundType cue);
    void ChangeScene(Scenes target, bool reloadActive = false);

    LevelData& CurrentLevelData();
    LevelData& PlayedLevel();
    bool IsSurvival() const;

    engine::RoutineHandle timer_;
    std::optional<GameState> outcome_;
    bool targetsReported_ = false;
    bool setUp_ = false;
};

}  // namespace quillon::lumen
