/*
 * Exercises the session object: what its first access creates, how it loads the save and runs
 * scene routines, how objectives and losses reach the level controller, and when analytics events
 * get through. A recording controller stands in for the level and notes the checks it is asked
 * for, while a small scene component subscribes and initialises from Awake. The session is reached
 * through a process-wide instance, so the order in which objects are created and the session is
 * first accessed matters in these tests.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/level/LUM_GameController.h"
#include "framework/save/SaveData.h"
#include "framework/session/EventsManager.h"
#include "framework/session/GameManager.h"
#include "mediation/AdWeave.h"
#include "mediation/MediationFixture.h"
#include "platform/engine/GameObject.h"
#include "shared/SharedUtils.h"
#include "support/TestProcess.h"

using quillon::adweave::AdWeave;
using quillon::lumen::EventsManager;
using quillon::lumen::GameManager;
using quillon::lumen::GameState;
using quillon::lumen::SaveData;
using quillon::shared::SharedUtils;
using testing::ElementsAre;

namespace {

// Level controller double: records the level-end checks it is asked for and sets up no level.
class RecordingController : public quillon::lumen::LUM_GameController {
public:
    // Reason indexes in the order of the calls; an empty list means the session never asked.
    std::vector<int> checks;
    void CheckLevelStatus(int reasonIndex) override { checks.push_back(reasonIndex); }
    void SwitchPlayer(int, bool) override {}

protected:
    // Awake and Start are empty overrides, so the base class versions do not run and no level has
    // to exist.
    void Awake() override {}
    void Start() override {}
};

// A scene controller following the session contract: registers its routine, then initialises.
class SceneController : public engine::Component {
public:
    int runs = 0;
    // Unsubscribes before counting. If it stayed subscribed, the InitializeGame call made by the
    // next scene's controller would run it again and its count would pass 1. The event must
    // therefore tolerate a handler leaving while it is being raised.
    void InitializeRoutine() {
        GameManager::Instance().OnGameInitialized.Unsubscribe(this,
                                                              &SceneController::InitializeRoutine);
        ++runs;
    }

protected:
    void Awake() override {
        // Subscribing has to come first, because InitializeGame raises the event and a later
        // subscriber would miss that round.
        GameManager::Instance().OnGameInitialized.Subscribe(this,
                                                            &SceneController::InitializeRoutine);
        GameManager::Instance().InitializeGame();
    }
};

// Looks only at root objects of the active and persistent scenes. Children are not counted, and
// objects already being destroyed are skipped, so a duplicate that is on its way out does not fail
// a test.
size_t CountObjects(const std::string& name) {
    size_t count = 0;
    auto& scenes = engine::Process::Current().Scenes();
    for (engine::Scene* scene : {&scenes.ActiveScene(), &scenes.PersistentScene()}) {
        for (const auto& root : scene->Roots()) {
            count += root->Name() == name && !root->IsDestroying() ? 1 : 0;
        }
    }
    return count;
}

class GameManagerTest : public testing_support::TestProcess {
protected:
    RecordingController& AddController() {
        auto& object = engine::GameObject::Create("Controller");
        // The tag and the component must both be in place before InitializeGC, which makes the
        // session pick up the controller.
        object.SetTag("GameController");
        auto& controller = object.AddComponent<RecordingController>();
        GameManager::Instance().InitializeGC();
        return controller;
    }
};

TEST_F(GameManagerTest, FirstAccessFillsSharedSettingsAndCreatesFaderAndMediationOnce) {
    GameManager::Instance();
    GameManager::Instance();
    RunFrames(1);
    EXPECT_EQ(CountObjects("FadeSystem"), 1u);
    EXPECT_EQ(CountObjects("AdWeave"), 1u);
    EXPECT_EQ(SharedUtils::Settings().ProjectID, 4127);  // the packaged kit settings

    // An empty scene, so objects found after the change were carried over and not built by it.
    Process().Scenes().Register("Next", [] {});
    Process().Scenes().LoadScene("Next");
    RunFrames(1);
    EXPECT_EQ(CountObjects("FadeSystem"), 1u);  // both survive the scene change
    EXPECT_EQ(CountObjects("AdWeave"), 1u);
}

TEST_F(GameManagerTest, ExistingMediationObjectIsKept) {
    // The object is named "Ads", so a count of zero for "AdWeave" shows that the session created
    // none of its own. It has to exist before the first access to the session.
    auto& existing = engine::GameObject::Create("Ads").AddComponent<AdWeave>();
    GameManager::Instance();
    RunFrames(1);
    EXPECT_EQ(CountObjects("AdWeave"), 0u);
    EXPECT_EQ(AdWeave::Instance(), &existing);
}

TEST_F(GameManagerTest, InitializeGameLoadsSaveOnceAndRunsEachSceneRoutineOnce) {
    // Awake runs inside AddComponent, so the save is already loaded on the next line although no
    // frame has run.
    auto& first = engine::GameObject::Create("First").AddComponent<SceneController>();
    ASSERT_NE(SaveData::Instance(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(DataFolder() / "SaveData.sav"));
    SaveData::Instance()->Coins = 75;  // unsaved: a reload would lose it

    auto& second = engine::GameObject::Create("Second").AddComponent<SceneController>();
    GameManager::Instance().InitializeGame();
    EXPECT_EQ(first.runs, 1);
    EXPECT_EQ(second.runs, 1);
    EXPECT_EQ(SaveData::Instance()->Coins, 75);
    // InitializeGame has run three times by now, twice from Awake and once directly, yet the file
    // was written once.
    EXPECT_EQ(Captured().Count("[LUMEN] Game save file successfully saved at: " +
                               (DataFolder() / "SaveData.sav").string()),
              1u);
}

TEST_F(GameManagerTest, ObjectiveCompleteLowersOpenObjectivesAndAsksTheController) {
    struct Case {
        int objectives;
        int objectivesAfter;
        std::vector<int> checks;
    };
    // Zero open objectives still ask the controller but do not go below 0, while a negative count
    // changes nothing and asks nobody.
    for (const Case& c : {Case{2, 1, {0}}, Case{1, 0, {0}}, Case{0, 0, {0}}, Case{-1, -1, {}}}) {
        auto& controller = AddController();
        GameManager::Instance().Objectives = c.objectives;
        GameManager::Instance().ObjectiveComplete();
        EXPECT_EQ(GameManager::Instance().Objectives, c.objectivesAfter) << c.objectives;
        EXPECT_EQ(controller.checks, c.checks) << c.objectives;
        engine::Destroy(controller.GetGameObject());
        // Destruction completes during a frame; without one, the next round would add its
        // controller while the old tagged one is still there.
        RunFrames(1);
    }
}

TEST_F(GameManagerTest, LossIsProcessedOnce) {
    auto& controller = AddController();
    GameManager::Instance().GameLoose(2);
    // The second loss carries another reason, so a list holding just 2 shows that it was dropped
    // and not merged.
    GameManager::Instance().GameLoose(1);
    EXPECT_EQ(GameManager::Instance().CurrentGameState, GameState::GameLoose);
    EXPECT_THAT(controller.checks, ElementsAre(2));
    EXPECT_EQ(Captured().Count("Game loose is being called multiple times !"), 1u);
}

TEST_F(GameManagerTest, AnalyticsRelayWaitsForTheMediationLayer) {
    mediation_test::MediationDoubles doubles;
    GameManager::Instance();
    // Sent too early, this event is dropped with a warning and not queued. A replay would show up
    // as a second "design:rate:5" in the final list.
    EventsManager::GenericDesignEvent("rate:5");
    EXPECT_TRUE(doubles.analytics.empty());
    EXPECT_TRUE(Captured().Contains(engine::LogLevel::Warning, "[LUMEN] Instance Not Available !"));

    mediation_test::MediationDoubles::Initialize(
        *AdWeave::Instance(), {mediation_test::MediationDoubles::GoogleConfig("[]")});
    RunFrames(2);
    ASSERT_TRUE(AdWeave::Instance()->IsAWAvailable());
    EventsManager::GenericDesignEvent("Rate:5");
    EventsManager::PlayButtonEvent();
    EventsManager::GenericProgressionFail("Level_3");
    // Names are sent in lower case: "Rate:5" arrives as "rate:5" and "Level_3" as "level_3".
    EXPECT_THAT(doubles.analytics,
                ElementsAre("Initialize", "design:rate:5", "design:play_btn", "fail:level_3"));
}

}  // namespace
