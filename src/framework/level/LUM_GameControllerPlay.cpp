/*
 * Runs the level between set-up and its end. A routine ticks the clock once a second, and
 * updateKills lowers the catch targets; both report to the session when time is up or the targets
 * are met, rather than ending the level themselves. The pause, settings and brief methods switch
 * play state and time scale together, and the play state is what holds the clock. Each scene
 * change goes through ChangeScene, where StartLoadNextScene lets only the first request pass.
 */
#include "framework/level/LUM_GameController.h"

#include <string>

#include <fmt/format.h>

#include "framework/level/LUM_GameControllerHelpers.h"
#include "framework/scenes/FadeSystem.h"
#include "framework/session/GameManager.h"
#include "framework/settings/LUMSettings.h"
#include "framework/sound/LUM_SFXController.h"
#include "mediation/AdWeave.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Process.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Graphic.h"

// Playing the level: the timer, catches, switching players, pausing and the scene changes.
namespace quillon::lumen {

namespace {

using adweave::AdType;
using namespace game_controller;
using shared::PlacementNames;

// The last seconds in which each tick plays the cue and turns the timer text to the warning
// colour, 15 down to 1.
constexpr int32_t kCountDownFrom = 15;
constexpr engine::Color kTimerWarning{1, 0, 0, 1};

}  // namespace

// The caller must set LevelTime first: the minutes and seconds copied here only serve the first
// display, and from the first tick on both are derived from LevelTime. A level without a timer
// gets no routine, so it cannot end by time.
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
        // The tick comes before the wait, so a game that is already running loses its first second
        // at once and not a second later.
        TimerTick();
        co_await engine::WaitForSeconds{1};
    }
}

void LUM_GameController::TimerTick() {
    GameManager& session = Session();
    // Taken once, before the count goes down, and used again for the expiry test below. The clock
    // holds while the game is paused or lost and when no objectives are left, so a level already
    // won cannot time out.
    const bool running = session.CurrentGameState != GameState::GameLoose &&
                         session.CurrentGameState != GameState::GamePaused &&
                         session.Objectives > 0;
    if (running && LevelTime > 0) {
        --LevelTime;
    }
    // With 125 seconds left this gives 2 and 5, which ShowTime prints as 02:05.
    minutes = LevelTime / 60;
    seconds = LevelTime % 60;
    ShowTime();
    if (LevelTime >= 1 && LevelTime <= kCountDownFrom) {
        if (Interface.TimerText) {
            Interface.TimerText->color = kTimerWarning;
        }
        PlayCue(SoundType::CountDown);
    }
    // Running out of time is a success in survival, where lasting that long is the objective, and
    // a loss elsewhere. In survival, the following ticks report again for as long as objectives
    // remain.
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
        // The rule names the counter through a pointer to member, so the target in the level data
        // itself goes down and serves as the number left. It stops at zero when more are caught
        // than asked for.
        int32_t& left = level.*rule->target;
        if (left > 0) {
            --left;
        }
        SetText(CounterLabel(rule->kind), std::to_string(left));
    }
    SetActive(CapturedText, true);
    // Once the targets are met, each later catch finds them met as well. The flag keeps those from
    // completing a further objective.
    if (AllTargetsMet(level) && !targetsReported_) {
        targetsReported_ = true;
        Session().ObjectiveComplete();
    }
}

// Players are numbered from 1, so index 1 means Players[0]. The new player is shown in either
// case; active only decides whether the one in use before is hidden.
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

// Sets both the paused state, which holds the level clock, and the pause time scale. ResumeGame
// has to undo both, along with the rectangle ad and the music.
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

// Pauses like PauseGame but without the pause screen or ads; CloseSettings is its counterpart.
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

// Ends the pause that ShowBrief began, which lets the level clock start counting.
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
    // ChangeScene makes the same test, but the level number goes up before that call. Without the
    // test here, a second press on level 4 would move the session to 6 instead of 5.
    if (StartLoadNextScene) {
        return;
    }
    GameManager& session = Session();
    // Makes the next set-up read the level from the session; with GamePlay as the start scene,
    // ChosenSetup would use the controller's own StartLevel.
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
    // Ends the timer and a pending EndSequence, whose last step sets the pause time scale. It has
    // to come before the default scale is restored, or that step could still undo it.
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
        // The loading screen is the scene loaded now, and the real target is left in the session
        // for it. In this case reloadActive has no effect.
        Session().NextSceneToLoad = target;
        fader->LoadScene(std::string(engine::ToString(Scenes::LoadingScreen)));
    } else if (reloadActive) {
        fader->LoadScene(engine::Process::Current().Scenes().ActiveScene().Name());
    } else {
        fader->LoadScene(std::string(engine::ToString(target)));
    }
}

}  // namespace quillon::lumen
