/*
 * Decides once how a level ends and carries out what follows. CheckLevelStatus is the way in: it
 * books the objective just finished, then goes to EndLost or EndWon, or stops after announcing
 * what comes next. Both ends record outcome_ before anything else and start EndSequence, a routine
 * that stops the level timer and brings up panels and end ads after short waits. Rewards are
 * worked out from the time left before that routine starts, while the unlock and the progress save
 * happen inside it.
 */
#include "framework/level/LUM_GameController.h"

#include <string>

#include <fmt/format.h>

#include "framework/level/LUM_GameControllerHelpers.h"
#include "framework/level/RewardRules.h"
#include "framework/save/LUM_SaveSystem.h"
#include "framework/save/SaveData.h"
#include "framework/session/GameManager.h"
#include "framework/settings/LUMSettings.h"
#include "framework/sound/LUM_SFXController.h"
#include "mediation/AdWeave.h"
#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"
#include "platform/services/StoreReview.h"
#include "platform/ui/Graphic.h"

// Ending the level: the outcome once, its panels and sounds, rewards, the unlock and the end ads.
namespace quillon::lumen {

namespace {

using adweave::AdType;
using namespace game_controller;
using shared::PlacementNames;

}  // namespace

// The index matters only for a loss, where it picks the entry of Reasons to show. Until set-up has
// succeeded no objective is counted and no end is started.
void LUM_GameController::CheckLevelStatus(int reasonIndex) {
    GameManager& session = Session();
    if (outcome_) {
        session.CurrentGameState = *outcome_;  // a late loss report does not turn a win over
        return;
    }
    if (!setUp_) {
        return;
    }
    // The count of finished objectives doubles as the index of the one just done, so it goes up
    // only after the handlers have run. With three objectives and one finished, the handlers at
    // index 1 run and the count becomes 2.
    if (CompletedObjectives != TotalObjectives) {
        const auto& objectives = CurrentLevelData().Objectives;
        // The index is tested against the list itself because TotalObjectives may come from
        // elsewhere: survival set-up takes it from SurvivalLevel.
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
        // Needed after the last objective too, since this call also hides the marker of the
        // objective that was announced before.
        AnnounceNextObjective();
    }
    if (session.Objectives == 0) {
        EndWon();
    }
}

void LUM_GameController::EndLost(int reasonIndex) {
    // Recorded first, so that any further status report takes the early return in CheckLevelStatus
    // and cannot start a second EndSequence.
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
    // Valid indices run from 0 to Reasons.size() - 1. Any other index is logged and the reason
    // panel stays hidden, but the loss itself goes on.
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
        // The share is taken from the seconds left on the clock, so it is the same for each reward
        // of the level; only the conditions differ. The fields keep the values of the last reward
        // after the loop.
        TimePerct = TimeLeftPercent(LevelTime, level.TotalSeconds());
        reward = RewardForPercent(rule.RewardConditions, TimePerct);
        Rewardamount = reward;
        // A level may define more rewards than there are labels. The extra ones are still granted
        // and logged, just not displayed.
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
    // Only finishing the furthest level reached moves the saved level on. With 5 saved, winning
    // level 3 again leaves 5, while winning level 5 stores 6. Progress is saved in both cases.
    if (SaveData* data = SaveData::Instance(); data != nullptr && currentLevel == data->Level) {
        data->Level = currentLevel + 1;
    }
    LUM_SaveSystem::SaveProgress();
}

engine::Routine LUM_GameController::EndSequence(bool won) {
    // The clock stops before the first wait, so it cannot run out or play its countdown cue while
    // the end panels come up.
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
    // The zero test comes before the remainder, which would otherwise divide by zero. With a
    // RateCounter of 3 the request is made after levels 1, 3, 6 and so on, whether won or lost.
    if (currentLevel == 1 || (RateCounter != 0 && currentLevel % RateCounter == 0)) {
        engine::services::StoreReview::Request();
    }
    co_await engine::WaitForSeconds{0.5};
    // The game stays at the pause time scale from here until ChangeScene restores the default one.
    SetTimeScale(LUMSettings::GetPauseTimeScale());
}

void LUM_GameController::ShowEndAds(PlacementNames placement) {
    Ads().ShowAd(AdType::Interstitial, placement);
    Ads().ShowAd(AdType::MediumRectangle, PlacementNames::MediumRectangle);
}

}  // namespace quillon::lumen
