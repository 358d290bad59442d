/*
 * Assembles the gameplay scene from packaged content records. The builder creates an inactive
 * controller object, and each helper then fills its own part of that controller: settings, levels,
 * players, canvas, tutorials and camera. The order of the calls matters, because the levels yield
 * the number of reward labels the canvas needs, and the tutorials look up finished levels and
 * canvas objects. The controller object is activated last, once everything it refers to exists.
 * Registration stores the builder in the process's scene registry under the scene name.
 */
#include "game/GamePlayScene.h"

#include <algorithm>
#include <string>

#include "framework/level/LUM_GameController.h"
#include "framework/session/GameManager.h"
#include "framework/session/GameTypes.h"
#include "game/AnimalBuilder.h"
#include "game/ContentRecords.h"
#include "game/GamePlayCanvas.h"
#include "game/LevelBuilder.h"
#include "game/LevelScenery.h"
#include "game/LookBuilder.h"
#include "game/RiderBuilder.h"
#include "gameplay/CameraFollow.h"
#include "gameplay/CameraRotate.h"
#include "gameplay/GameTutorial.h"
#include "mediation/AdIntervalManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Process.h"
#include "platform/render/Camera.h"

namespace lasso {

namespace {

using quillon::lumen::LUM_GameController;

constexpr const char* kSceneName = "GamePlay";
constexpr float kCameraPitch = 20;  // degrees down

// Carries over the settings alone; the catalogue's level lists are turned into objects by
// BuildLevels.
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
    // If the kinds cannot be read the list is empty: the levels are still built, but each animal
    // spawn in them ends as a logged error instead of an animal.
    const AnimalKindList kinds =
        LoadContent<AnimalKindList>(kAnimalKindsPath).value_or(AnimalKindList{});
    engine::GameObject& levels = root.CreateChild("Levels");
    size_t rewardRules = 0;
    for (size_t i = 0; i < catalogue.Levels.size(); ++i) {
        // A level that does not load is skipped, yet names keep the catalogue position. If the
        // second of three fails, the controller holds "Level1" and "Level3" at indices 0 and 1, so
        // a name's number is not always the index plus one.
        if (const auto record = LoadContent<LevelRecord>(catalogue.Levels[i])) {
            controller.Levels.push_back(
                BuildLevel(levels, "Level" + std::to_string(i + 1), *record, kinds));
            // The canvas has one set of reward labels for all levels, so the largest count
            // decides: levels with 2, 3 and 1 rules give 3 labels.
            rewardRules = std::max(rewardRules, record->LevelRewards.size());
        }
    }
    // The survival level stays out of controller.Levels but still counts towards the labels, since
    // it is played on the same canvas.
    if (const auto survival = LoadContent<LevelRecord>(catalogue.SurvivalLevel)) {
        controller.SurvivalLevel = BuildLevel(levels, "Survival", *survival, kinds);
        rewardRules = std::max(rewardRules, survival->LevelRewards.size());
    }
    return rewardRules;
}

// The riders, named after them, each wearing the saved look.
void BuildPlayers(engine::GameObject& root, LUM_GameController& controller) {
    engine::GameObject& players = root.CreateChild("Players");
    // Without a readable rider list "Players" stays empty. The looks are loaded once and shared by
    // all riders.
    if (const auto riders = LoadContent<RiderList>(kRidersPath)) {
        const LooksRecord looks = LoadLooks();
        for (const RiderRecord& record : riders->Riders) {
            engine::GameObject& rider = players.CreateChild(record.PlayerName);
            BuildRider(rider, looks);
            controller.Players.push_back({rider.Name(), rider, {}});
        }
    }
}

// The free-look camera behind the controller's main player.
void BuildCamera(engine::GameObject& root, LUM_GameController& controller) {
    engine::GameObject& object = root.CreateChild("MainCamera");
    object.SetTag("MainCamera");
    object.AddComponent<engine::Camera>();
    object.AddComponent<CameraRotate>().yEuler = kCameraPitch;
    // The camera is given the controller rather than a rider, so this step does not depend on
    // which player is the main one.
    object.AddComponent<CameraFollow>().lum = controller;
}

// Each tutorial level walks through the packaged cards.
void BuildTutorials(engine::GameObject& root, const LUM_GameController& controller) {
    std::vector<engine::Ref<engine::GameObject>> tutorialLevels;
    for (const auto& level : controller.Levels) {
        // The component is used without a null check, which relies on BuildLevel putting a
        // LevelScenery on every level root. The survival level is not in this list and so gets no
        // tutorial here.
        if (level.LevelObject && level.LevelObject->GetComponent<LevelScenery>()->Tutorial) {
            tutorialLevels.push_back(level.LevelObject);
        }
    }
    // Leaving early means that neither the tutorial record is read nor cards are built when no
    // level asks for them.
    if (tutorialLevels.empty()) {
        return;
    }
    const auto record = LoadContent<TutorialRecord>(kTutorialPath);
    if (!record) {
        return;
    }
    const std::vector<engine::GameObject*> cards = BuildTutorialCards(root, *record);
    // The cards are built once and shared: every tutorial level gets its own GameTutorial, but
    // their instructions point at the same card objects.
    for (const auto& level : tutorialLevels) {
        auto& tutorial = level->AddComponent<GameTutorial>();
        tutorial.InstructionDelay = record->InstructionDelay;
        // A record without a time scale leaves the component's own default in place.
        tutorial.TimeScale = record->TimeScale.value_or(tutorial.TimeScale);
        tutorial.TutorialPanel = root.Find("Canvas/TutorialPanel");
        for (size_t i = 0; i < cards.size(); ++i) {
            // Card i is paired with the target of record card i, so the cards must come back in
            // record order and not outnumber the record's cards. The target is a path below
            // "Canvas", which is why the canvas has to be built before this.
            tutorial.Instructions.push_back(
                {0, cards[i], root.Find("Canvas/" + record->Cards[i].Target), {}});
        }
        // Called only after the whole instruction list has been filled.
        tutorial.SpecifyIndex();
    }
}

void BuildGamePlayScene() {
    engine::GameObject& root = engine::GameObject::Create(kSceneName);
    engine::GameObject& object = root.CreateChild("GameController");
    object.SetTag("GameController");
    object.SetActive(false);  // the controller starts once its scene is in place
    auto& controller = object.AddComponent<LUM_GameController>();
    controller.CatchSound = object.AddComponent<engine::AudioSource>();

    // Stays 0 when the catalogue cannot be read. The controller then keeps its default settings
    // and has no levels, while the players, canvas and camera are still built.
    size_t rewardLabels = 0;
    if (const auto catalogue = LoadContent<LevelCatalogue>(kLevelCataloguePath)) {
        ApplyCatalogue(*catalogue, controller);
        rewardLabels = BuildLevels(root, *catalogue, controller);
    }
    BuildPlayers(root, controller);
    BuildGamePlayCanvas(root, controller, rewardLabels);
    ConnectRiderControls(root, controller);
    BuildTutorials(root, controller);
    BuildCamera(root, controller);
    quillon::adweave::AdIntervalManager::Create(root.CreateChild("IntervalAds"),
                                                &quillon::lumen::GameManager::IsPlayInterrupted);
    object.SetActive(true);
}

}  // namespace

void RegisterGamePlayScene() {
    // Done at registration rather than in the builder, so building the scene again does not repeat
    // it.
    RegisterCapturedParticles();
    engine::Process::Current().Scenes().Register(kSceneName, BuildGamePlayScene);
}

}  // namespace lasso
