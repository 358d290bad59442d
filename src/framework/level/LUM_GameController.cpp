#include "framework/level/LUM_GameController.h"

#include <array>
#include <string>

#include <fmt/format.h>

#include "framework/level/RewardRules.h"
#include "framework/save/LUM_SaveSystem.h"
#include "framework/save/SaveData.h"
#include "framework/scenes/FadeSystem.h"
#include "framework/session/GameManager.h"
#include "framework/settings/LUMSettings.h"
#include "framework/sound/LUM_SFXController.h"
#include "mediation/AdWeave.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Process.h"
#include "platform/engine/Time.h"
#include "platform/services/StoreReview.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace quillon::lumen {

namespace {

using adweave::AdType;
using shared::PlacementNames;

constexpr int32_t kCountDownFrom = 15;
constexpr engine::Color kTimerWarning{1, 0, 0, 1};

GameManager& Session() {
    return GameManager::Instance();
}

adweave::AdWeave& Ads() {
    return *adweave::AdWeave::Instance();
}

LUM_SFXController* Sound() {
    return Session().IsSFXControllerAvailable() ? LUM_SFXController::Instance() : nullptr;
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

void SetText(const engine::Ref<engine::Text>& label, std::string text) {
    if (label) {
        label->text = std::move(text);
    }
}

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

void SetTimeScale(float scale) {
    engine::Time::SetTimeScale(scale);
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

void LUM_GameController::StartTimer(const LevelData& level) {
    SetActive(Interface.GameTimer, level.EnableTimer);
    if (!level.EnableTimer) {
        return;
    }
    minutes = level.Minutes;
    seconds = level.Seconds;
    ShowTime();
    timer_ = StartRoutine(LevelTimer());
}

engine::Routine LUM_GameController::LevelTimer() {
    for (;;) {
        TimerTick();
        co_await engine::WaitForSeconds{1};
    }
}

void LUM_GameController::TimerTick() {
    GameManager& session = Session();
    const bool running = session.CurrentGameState != GameState::GameLoose &&
                         session.CurrentGameState != GameState::GamePaused &&
                         session.Objectives > 0;
    if (running && LevelTime > 0) {
        --LevelTime;
    }
    minutes = LevelTime / 60;
    seconds = LevelTime % 60;
    ShowTime();
    if (LevelTime >= 1 && LevelTime <= kCountDownFrom) {
        if (Interface.TimerText) {
            Interface.TimerText->color = kTimerWarning;
        }
        PlayCue(SoundType::CountDown);
    }
    if (running && LevelTime == 0) {
        if (IsSurvival()) {
            session.ObjectiveComplete();
        } else {
            session.GameLoose(0);
        }
    }
}

void LUM_GameController::ShowTime() {
    currentTime = fmt::format("{0:02}:{1:02}", minutes, seconds);
    SetText(Interface.TimerText, currentTime);
}

void LUM_GameController::updateKills(const std::string& name) {
    if (!setUp_) {
        return;
    }
    if (CatchSound) {
        CatchSound->Play();
    }
    LevelData& level = CurrentLevelData();
    if (const std::optional<CatchRule> rule = MatchCatch(name)) {
        int32_t& left = level.*rule->target;
        if (left > 0) {
            --left;
        }
        SetText(CounterLabel(rule->kind), std::to_string(left));
    }
    SetActive(CapturedText, true);
    if (AllTargetsMet(level) && !targetsReported_) {
        targetsReported_ = true;
        Session().ObjectiveComplete();
    }
}

void LUM_GameController::SwitchPlayer(int index, bool active) {
    if (index < 1 || index > static_cast<int>(Players.size())) {
        engine::LogError(fmt::format("Player at index-> {0} does not exist !", index));
        return;
    }
    if (MainPlayer && active) {
        MainPlayer->SetActive(false);
    }
    MainPlayer = Players[index - 1].PlayerObject;
    SetActive(MainPlayer, true);
}

void LUM_GameController::CheckLevelStatus(int reasonIndex) {
    GameManager& session = Session();
    if (outcome_) {
        session.CurrentGameState = *outcome_;  // a late loss report does not turn a win over
        return;
    }
    if (!setUp_) {
        return;
    }
    if (CompletedObjectives != TotalObjectives) {
        const auto& objectives = CurrentLevelData().Objectives;
        if (static_cast<size_t>(CompletedObjectives) < objectives.size()) {
            for (const auto& handler : objectives[CompletedObjectives].OnObjectiveComplete) {
                handler();
            }
        }
        ++CompletedObjectives;
    }
    if (session.CurrentGameState == GameState::GameLoose) {
        EndLost(reasonIndex);
        return;
    }
    if (session.Objectives < 0) {
        return;
    }
    RemainingObjectives = session.Objectives;
    if (CurrentLevelData().Objectives.empty()) {
        engine::LogWarning("No Objectives have been defined in the inspector !");
    } else {
        AnnounceNextObjective();
    }
    if (session.Objectives == 0) {
        EndWon();
    }
}

void LUM_GameController::EndLost(int reasonIndex) {
    outcome_ = GameState::GameLoose;
    if (EnableReason) {
        ShowGameOverReason(reasonIndex);
    }
    if (LUM_SFXController* sound = Sound()) {
        sound->StopMusicLoop();
        sound->PlaySingleSFX(SoundType::LevelFailed);
    }
    StartRoutine(EndSequence(false));
}

void LUM_GameController::EndWon() {
    outcome_ = GameState::GameWin;
    Session().CurrentGameState = GameState::GameWin;
    if (CurrentLevelData().EnableRewards) {
        GiveRewards();
    }
    if (LUM_SFXController* sound = Sound()) {
        sound->StopMusicLoop();
        sound->PlaySingleSFX(SoundType::LevelComplete);
    }
    StartRoutine(EndSequence(true));
}

void LUM_GameController::ShowGameOverReason(int reasonIndex) {
    if (reasonIndex < 0 || reasonIndex >= static_cast<int>(Reasons.size())) {
        engine::LogError(
            fmt::format("Game over reason for index {0} does not exist !", reasonIndex));
        return;
    }
    if (Interface.ReasonIcon) {
        Interface.ReasonIcon->sprite = Reasons[reasonIndex].Icon;
    }
    SetText(Interface.ReasonText, Reasons[reasonIndex].Reason);
    SetActive(Interface.ReasonPanel, true);
}

void LUM_GameController::GiveRewards() {
    const LevelData& level = PlayedLevel();
    if (level.LevelRewards.empty()) {
        engine::LogError(
            IsSurvival()
                ? std::string("No rewards have been defined in the inspector for Survival Level !")
                : fmt::format("No rewards have been defined in the inspector for Level: {0} !",
                              currentLevel));
        return;
    }
    for (size_t j = 0; j < level.LevelRewards.size(); ++j) {
        const RewardData& rule = level.LevelRewards[j];
        TimePerct = TimeLeftPercent(LevelTime, level.TotalSeconds());
        reward = RewardForPercent(rule.RewardConditions, TimePerct);
        Rewardamount = reward;
        if (j < Interface.RewardsText.size()) {
            SetText(Interface.RewardsText[j], std::to_string(reward));
        }
        if (rule.RewardType == CurrencyTypes::Coins) {
            SaveData::AddCoins(reward);
        }
        engine::LogInfo(
            fmt::format("Reward # {0}-> {1} {2}", j, reward, engine::ToString(rule.RewardType)));
    }
}

void LUM_GameController::UnlockNextLevel() {
    if (SaveData* data = SaveData::Instance(); data != nullptr && currentLevel == data->Level) {
        data->Level = currentLevel + 1;
    }
    LUM_SaveSystem::SaveProgress();
}

engine::Routine LUM_GameController::EndSequence(bool won) {
    StopRoutine(timer_);
    if (won) {
        UnlockNextLevel();
        co_await engine::WaitForSeconds{GameWinDelay};
        SetActive(currentLevel == PlayableLevels ? Interface.GameComplete : Interface.LevelComplete,
                  true);
        co_await engine::WaitForSeconds{1};
        ShowEndAds(PlacementNames::LevelComplete);
    } else {
        co_await engine::WaitForSeconds{GameLooseDelay};
        SetActive(Interface.LevelFailed, true);
        co_await engine::WaitForSeconds{1};
        ShowEndAds(PlacementNames::LevelFailed);
    }
    if (IsSurvival()) {
        SetActive(Interface.GameComplete, false);
        SetActive(Interface.LevelComplete, true);
        co_await engine::WaitForSeconds{1};
        ShowEndAds(PlacementNames::LevelComplete);
        SetActive(Interface.RewardsPanel, SurvivalLevel.EnableRewards);
    } else {
        SetActive(Interface.RewardsPanel, won && CurrentLevelData().EnableRewards);
    }
    if (currentLevel == 1 || (RateCounter != 0 && currentLevel % RateCounter == 0)) {
        engine::services::StoreReview::Request();
    }
    co_await engine::WaitForSeconds{0.5};
    SetTimeScale(LUMSettings::GetPauseTimeScale());
}

void LUM_GameController::ShowEndAds(PlacementNames placement) {
    Ads().ShowAd(AdType::Interstitial, placement);
    Ads().ShowAd(AdType::MediumRectangle, PlacementNames::MediumRectangle);
}

void LUM_GameController::PauseGame() {
    PlayCue(SoundType::ButtonPressed);
    Ads().ShowAd(AdType::Interstitial, PlacementNames::PauseScreen);
    Ads().ShowAd(AdType::Banner, PlacementNames::Banner);
    SetPlayState(GameState::GamePaused);
    SetActive(Interface.PauseScreen, true);
    Ads().ShowAd(AdType::MediumRectangle, PlacementNames::MediumRectangle);
    if (LUM_SFXController* sound = Sound()) {
        sound->PauseMusicLoop();
    }
    SetTimeScale(LUMSettings::GetPauseTimeScale());
    engine::LogInfo("PAUSE CLICKED");
}

void LUM_GameController::ResumeGame() {
    PlayCue(SoundType::ButtonPressed);
    SetTimeScale(LUMSettings::GetDefaultTimeScale());
    Ads().HideAd(AdType::MediumRectangle);
    SetPlayState(GameState::GameResumed);
    if (LUM_SFXController* sound = Sound()) {
        sound->ResumMusicLoop();
    }
    SetActive(Interface.PauseScreen, false);
}

void LUM_GameController::OpenSettings() {
    PlayCue(SoundType::ButtonPressed);
    SetPlayState(GameState::GamePaused);
    if (LUM_SFXController* sound = Sound()) {
        sound->PauseMusicLoop();
    }
    SetTimeScale(LUMSettings::GetPauseTimeScale());
}

void LUM_GameController::CloseSettings() {
    PlayCue(SoundType::ButtonPressed);
    SetTimeScale(LUMSettings::GetDefaultTimeScale());
    SetPlayState(GameState::GameResumed);
    if (LUM_SFXController* sound = Sound()) {
        sound->ResumMusicLoop();
    }
}

void LUM_GameController::HideLevelBrief() {
    PlayCue(SoundType::ButtonPressed);
    SetTimeScale(LUMSettings::GetDefaultTimeScale());
    SetPlayState(GameState::GameResumed);
    SetActive(Interface.LevelBrief, false);
}

void LUM_GameController::LoadCurrentLevel() {
    ChangeScene(CurrentScene, true);
}

void LUM_GameController::LoadNextLevel() {
    if (StartLoadNextScene) {
        return;
    }
    GameManager& session = Session();
    session.SessionStartScene = Scenes::LoadingScreen;
    if (!IsSurvival() && currentLevel != PlayableLevels) {
        ++session.CurrentLevel;
        ChangeScene(NextScene);
    } else {
        ChangeScene(PreviousScene);
    }
}

void LUM_GameController::LoadPreviousLevel() {
    ChangeScene(PreviousScene);
}

void LUM_GameController::ChangeScene(Scenes target, bool reloadActive) {
    if (StartLoadNextScene) {
        return;
    }
    StopAllRoutines();
    SetTimeScale(LUMSettings::GetDefaultTimeScale());
    PlayCue(SoundType::ButtonPressed);
    StartLoadNextScene = true;
    LUM_SFXController* sound = Sound();
    if (target != Scenes::GamePlay && sound != nullptr) {
        sound->StopMusicLoop();  // lets the menu start its own music
    }
    FadeSystem* fader = FadeSystem::Instance();
    if (fader == nullptr) {
        return;
    }
    if (EnableLoadingScreen) {
        Session().NextSceneToLoad = target;
        fader->LoadScene(std::string(engine::ToString(Scenes::LoadingScreen)));
    } else if (reloadActive) {
        fader->LoadScene(engine::Process::Current().Scenes().ActiveScene().Name());
    } else {
        fader->LoadScene(std::string(engine::ToString(target)));
    }
}

void LUM_GameController::SetPlayState(GameState state) {
    if (!outcome_) {
        Session().CurrentGameState = state;
    }
}

void LUM_GameController::PlayCue(SoundType cue) {
    if (LUM_SFXController* sound = Sound()) {
        sound->PlaySingleSFX(cue);
    }
}

LevelData& LUM_GameController::CurrentLevelData() {
    return Levels[static_cast<size_t>(currentLevel - 1)];
}

LevelData& LUM_GameController::PlayedLevel() {
    return IsSurvival() ? SurvivalLevel : CurrentLevelData();
}

bool LUM_GameController::IsSurvival() const {
    return Session().CurrentGameMode == GameMode::SurvivalMode;
}

engine::Ref<engine::Text>& LUM_GameController::CounterLabel(AnimalKind kind) {
    static constexpr std::array<engine::Ref<engine::Text> LUM_GameController::*, 9> labels{
        &LUM_GameController::bullText,  &LUM_GameController::horseText,
        &LUM_GameController::deerText,  &LUM_GameController::goatText,
        &LUM_GameController::cowText,   &LUM_GameController::sheepText,
        &LUM_GameController::zebraText, &LUM_GameController::pigText,
        &LUM_GameController::stagText,
    };
    return this->*labels[static_cast<size_t>(kind)];
}

}  // namespace quillon::lumen
