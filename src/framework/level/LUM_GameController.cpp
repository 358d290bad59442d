/*
 * Holds the small helpers shared by the level controller's phases: access to the session, ads and
 * sound, setters that skip unset references, and the choice of the level data and counter label in
 * play.
 */
#include "framework/level/LUM_GameController.h"

#include <array>
#include <string>
#include <utility>

#include "framework/level/LUM_GameControllerHelpers.h"
#include "framework/session/GameManager.h"
#include "framework/sound/LUM_SFXController.h"
#include "mediation/AdWeave.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Graphic.h"

namespace quillon::lumen {

namespace game_controller {

GameManager& Session() {
    return GameManager::Instance();
}

adweave::AdWeave& Ads() {
    // Dereferenced unchecked, so the mediation object must exist before this is called.
    return *adweave::AdWeave::Instance();
}

// Null while the session has no sound controller, so callers must test it, as PlayCue does.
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

void SetTimeScale(float scale) {
    engine::Time::SetTimeScale(scale);
}

}  // namespace game_controller

using namespace game_controller;

void LUM_GameController::SetPlayState(GameState state) {
    // Once the level has an outcome, the session's state is no longer changed from here.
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
    // Levels are numbered from 1: level 3 is Levels[2]. currentLevel must lie between 1 and the
    // size of Levels, as nothing is checked here.
    return Levels[static_cast<size_t>(currentLevel - 1)];
}

LevelData& LUM_GameController::PlayedLevel() {
    return IsSurvival() ? SurvivalLevel : CurrentLevelData();
}

bool LUM_GameController::IsSurvival() const {
    return Session().CurrentGameMode == GameMode::SurvivalMode;
}

engine::Ref<engine::Text>& LUM_GameController::CounterLabel(AnimalKind kind) {
    // Must follow the order of AnimalKind, whose value is the index: cow is 4 and gives cowText.
    // The fields are declared in another order, with zebraText before sheepText.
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
