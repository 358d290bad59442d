/*
 * Runs the level controller in a small scene and checks its timer, its outcome, the removal of the
 * spawn holder and its reports on bad indexes. The fixture builds the scene with the controller's
 * object inactive, which leaves a test free to edit the level or the player table until Start()
 * activates it. From then on the tests move time with Advance and read the controller, the timer
 * label and the captured log. Tests that need a new scene for each case call Relaunch, which
 * replaces the fixture's pointers, so references taken before it must not be used afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/level/LUM_GameController.h"
#include "framework/session/GameManager.h"
#include "framework/settings/LUMSettings.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Graphic.h"
#include "support/TestProcess.h"

using quillon::lumen::GameManager;
using quillon::lumen::GameState;
using quillon::lumen::LevelData;
using quillon::lumen::LUM_GameController;

namespace {

// A one-level scene: the level's root, a player, a timer label and the controller, which starts
// when Start() activates it.
class LevelControllerTest : public testing_support::TestProcess {
protected:
    void SetUp() override {
        TestProcess::SetUp();
        Build();
    }

    void Build() {
        auto& root = engine::GameObject::Create("Scene");
        object_ = &root.CreateChild("GameController");
        object_->SetTag("GameController");
        // Switched off before the controller is added, so that it cannot start while the scene is
        // still half built.
        object_->SetActive(false);
        controller_ = &object_->AddComponent<LUM_GameController>();
        level_ = &root.CreateChild("Level1");
        player_ = &root.CreateChild("Player");
        timer_ = &root.CreateChild("TimerText").AddComponent<engine::Text>();

        LevelData level;
        level.LevelObject = *level_;
        // The marker gets a holder of its own because set-up can remove the marker's parent, as
        // the spawn holder test shows.
        level.PrimaryPlayer.SpawnPoint = level_->CreateChild("Spawns").CreateChild("Spawn");
        level.Objectives.push_back({"Catch a cow", {}, {}});
        level.cow = 1;
        // This level defines no rewards, which set-up would report as an error if they were
        // switched on.
        level.EnableRewards = false;
        level.Minutes = 1;
        // The table keeps a copy, so later changes have to go through Level() and before Start().
        controller_->Levels.push_back(level);
        controller_->Players.push_back({"Player", *player_, {}});
        controller_->Interface.TimerText = *timer_;
        controller_->EnableBriefing = false;
        GameManager::Instance().SessionStartScene = quillon::lumen::Scenes::GamePlay;
    }

    // A fresh process with the scene built again.
    void Relaunch() {
        // The base class has to go first: Build then creates the objects in the new process and
        // points the fixture at them.
        TestProcess::Relaunch();
        Build();
    }
    LevelData& Level() { return controller_->Levels[0]; }
    void Start() { object_->SetActive(true); }

    engine::GameObject* object_ = nullptr;
    LUM_GameController* controller_ = nullptr;
    engine::GameObject* level_ = nullptr;
    engine::GameObject* player_ = nullptr;
    engine::Text* timer_ = nullptr;
};

TEST_F(LevelControllerTest, AZeroSecondLevelEndsAtOnceAndTheTimerNeverGoesBelowZero) {
    Level().Minutes = 0;
    Start();
    EXPECT_EQ(controller_->LevelTime, 0);
    // No time has been advanced yet, so the loss must come from the activation itself.
    EXPECT_EQ(controller_->Outcome(), GameState::GameLoose);
    Advance(5);
    EXPECT_EQ(controller_->LevelTime, 0);
    EXPECT_EQ(timer_->text, "00:00");
    // A count of zero shows that the five seconds above did not declare the loss a second time.
    EXPECT_EQ(Captured().Count("Game loose is being called multiple times !"), 0u);
}

TEST_F(LevelControllerTest, TheTimerHoldsWhilePausedAtThePauseTimeScale) {
    Start();
    EXPECT_EQ(timer_->text, "00:59");  // the first tick comes at once
    controller_->PauseGame();
    EXPECT_DOUBLE_EQ(engine::Time::timeScale(), quillon::lumen::LUMSettings::GetPauseTimeScale());
    // Enough scaled time passes here for two more ticks, so an unchanged label shows that the
    // pause holds the timer and not just that time runs slowly.
    Advance(250);  // two and a half seconds of game time
    EXPECT_EQ(timer_->text, "00:59");
    controller_->ResumeGame();
    Advance(3);
    EXPECT_EQ(timer_->text, "00:56");
    EXPECT_EQ(timer_->color, engine::Color::White());
}

TEST_F(LevelControllerTest, TheLastFifteenSecondsTurnTheTimerRed) {
    Level().Minutes = 0;
    Level().Seconds = 17;
    Start();
    // The first tick takes 17 to 16 at once and the next, a second later, gives 15. The extra 0.05
    // keeps the check clear of the tick's boundary.
    Advance(1.05);
    EXPECT_EQ(timer_->text, "00:15");
    EXPECT_EQ(timer_->color, (engine::Color{1, 0, 0, 1}));
}

TEST_F(LevelControllerTest, RemovingTheSpawnHolderSparesRootsLevelsAndPlayers) {
    struct Case {
        const char* holder;  // where the spawn marker is put
        bool removed;
    };
    // The marker's parent is removed only when it is a plain holder. The level, the scene's root
    // and the player stay even when the marker sits directly under them.
    for (const Case& c : {Case{"Level", false}, Case{"Scene", false}, Case{"Player", false},
                          Case{"Holder", true}}) {
        SCOPED_TRACE(c.holder);
        Relaunch();
        engine::GameObject& scene = level_->Root();
        engine::GameObject& holder = std::string(c.holder) == "Level"   ? *level_
                                     : std::string(c.holder) == "Scene" ? scene
                                     : std::string(c.holder) == "Player"
                                         ? *player_
                                         : level_->CreateChild("Holder");
        // Replaces the marker from Build, and must come before Start(), which is when the holder
        // is dealt with.
        Level().PrimaryPlayer.SpawnPoint = holder.CreateChild("Spawn");
        Start();
        // No frame runs between Start() and these checks, so a removed holder is seen while it is
        // marked for destruction.
        EXPECT_EQ(holder.IsDestroying(), c.removed);
        EXPECT_FALSE(scene.IsDestroying());
        EXPECT_FALSE(level_->IsDestroying());
        EXPECT_FALSE(player_->IsDestroying());
        EXPECT_TRUE(player_->ActiveSelf());  // the chosen player is shown
    }
}

TEST_F(LevelControllerTest, IndexesOutOfRangeAreReportedAndStopTheSetUp) {
    struct Case {
        int startLevel;
        bool noPlayers;
        std::string error;
    };
    // StartLevel counts from one, so 0 and 2 lie just outside a table of one level. The third case
    // keeps the valid level 1 so that set-up gets as far as the missing players.
    for (const Case& c : {Case{0, false, "Level->0 has not been defined in the editor !"},
                          Case{2, false, "Level->2 has not been defined in the editor !"},
                          Case{1, true, "No Players have been assigned in the inspector !"}}) {
        SCOPED_TRACE(c.error);
        Relaunch();
        controller_->StartLevel = c.startLevel;
        if (c.noPlayers) {
            controller_->Players.clear();
        }
        Start();
        EXPECT_TRUE(Captured().Contains(engine::LogLevel::Error, c.error));
        // In a running level one cow would meet the target, and 70 seconds would outlast the 60 of
        // the level. An outcome that stays empty shows that neither has any effect after a failed
        // set-up.
        controller_->updateKills("COW");
        controller_->CheckLevelStatus(0);
        Advance(70);
        EXPECT_FALSE(controller_->Outcome().has_value());
    }
}

TEST_F(LevelControllerTest, SwitchPlayerRefusesIndexesOutsideTheTable) {
    Start();
    // Player numbers count from one as well, so 1 would be the sole valid index here.
    for (int index : {0, -1, 2}) {
        controller_->SwitchPlayer(index, true);
        EXPECT_TRUE(Captured().Contains(
            engine::LogLevel::Error,
            "Player at index-> " + std::to_string(index) + " does not exist !"));
    }
    // A refused switch must leave the current player shown.
    EXPECT_TRUE(player_->ActiveSelf());
}

}  // namespace
