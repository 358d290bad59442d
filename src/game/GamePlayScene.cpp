#include "game/GamePlayScene.h"

#include <algorithm>
#include <string>

#include "framework/GameTypes.h"
#include "framework/LUM_GameController.h"
#include "game/ContentRecords.h"
#include "game/GamePlayCanvas.h"
#include "game/LevelBuilder.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Process.h"

namespace lasso {

namespace {

using quillon::lumen::LUM_GameController;

constexpr const char* kSceneName = "GamePlay";

void ApplyCatalogue(const LevelCatalogue& catalogue, LUM_GameController& controller) {
    controller.PreviousScene = catalogue.PreviousScene;
    controller.NextScene = catalogue.NextScene;
    controller.EnableLoadingScreen = catalogue.EnableLoadingScreen;
    controller.EnableBriefing = catalogue.EnableBriefing;
    controller.EnableSurvivalBriefing = catalogue.EnableSurvivalBriefing;
    controller.EnableReason = catalogue.EnableReason;
    controller.Reasons = catalogue.Reasons;
    controller.GameWinDelay = catalogue.GameWinDelay;
    controller.GameLooseDelay = catalogue.GameLooseDelay;
    controller.RateCounter = catalogue.RateCounter;
}

// The levels of the catalogue that read; the most reward rules any of them has.
size_t BuildLevels(engine::GameObject& root, const LevelCatalogue& catalogue,
                   LUM_GameController& controller) {
    engine::GameObject& levels = root.CreateChild("Levels");
    size_t rewardRules = 0;
    for (size_t i = 0; i < catalogue.Levels.size(); ++i) {
        if (const auto record = LoadContent<LevelRecord>(catalogue.Levels[i])) {
            controller.Levels.push_back(
                BuildLevel(levels, "Level" + std::to_string(i + 1), *record));
            rewardRules = std::max(rewardRules, record->LevelRewards.size());
        }
    }
    if (const auto survival = LoadContent<LevelRecord>(catalogue.SurvivalLevel)) {
        controller.SurvivalLevel = BuildLevel(levels, "Survival", *survival);
        rewardRules = std::max(rewardRules, survival->LevelRewards.size());
    }
    return rewardRules;
}

// Stand-ins for the riders, named after them, until their models and controls arrive.
void BuildPlayers(engine::GameObject& root, LUM_GameController& controller) {
    engine::GameObject& players = root.CreateChild("Players");
    if (const auto riders = LoadContent<RiderList>(kRidersPath)) {
        for (const RiderRecord& rider : riders->Riders) {
            controller.Players.push_back(
                {rider.PlayerName, players.CreateChild(rider.PlayerName), {}});
        }
    }
}

void BuildGamePlayScene() {
    engine::GameObject& root = engine::GameObject::Create(kSceneName);
    engine::GameObject& object = root.CreateChild("GameController");
    object.SetTag("GameController");
    object.SetActive(false);  // the controller starts once its scene is in place
    auto& controller = object.AddComponent<LUM_GameController>();
    controller.CatchSound = object.AddComponent<engine::AudioSource>();

    size_t rewardLabels = 0;
    if (const auto catalogue = LoadContent<LevelCatalogue>(kLevelCataloguePath)) {
        ApplyCatalogue(*catalogue, controller);
        rewardLabels = BuildLevels(root, *catalogue, controller);
    }
    BuildPlayers(root, controller);
    BuildGamePlayCanvas(root, controller, rewardLabels);
    object.SetActive(true);
}

}  // namespace

void RegisterGamePlayScene() {
    engine::Process::Current().Scenes().Register(kSceneName, BuildGamePlayScene);
}

}  // namespace lasso
