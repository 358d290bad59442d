/*
 * Plays the gameplay scene from start to end through its own UI and controller: brief, timer,
 * catches, pause, win, loss and the way to the next scene. The fixture registers the scenes, and
 * Play fills in the session before loading, as the choice of level, rider and mode is read from
 * there. Tests then click buttons or report events and advance time, because result panels appear
 * a while after the outcome is fixed. Expected texts mostly come from the level records, so they
 * follow the content. Several tests repeat an ending event to check that a level ends only once.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>

#include "framework/FrameworkTemplates.h"
#include "framework/level/LUM_GameController.h"
#include "framework/save/SaveData.h"
#include "framework/session/GameManager.h"
#include "framework/settings/LUMSettings.h"
#include "framework/sound/SoundFixture.h"
#include "game/ContentRecords.h"
#include "game/GamePlayScene.h"
#include "game/LookBuilder.h"
#include "gameplay/AnimalController.h"
#include "gameplay/MountDamage.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Message.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/StoreReview.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiDriver.h"
#include "support/TestProcess.h"

using quillon::lumen::GameManager;
using quillon::lumen::GameMode;
using quillon::lumen::GameState;
using quillon::lumen::LUM_GameController;
using quillon::lumen::SaveData;
using quillon::lumen::Scenes;

namespace {

class GamePlaySceneTest : public testing_support::TestProcess {
protected:
    void SetUp() override {
        TestProcess::SetUp();
        // The framework templates and the scenes have to be registered before a test loads the
        // gameplay scene.
        quillon::lumen::RegisterFrameworkTemplates();
        // The scenes a level can leave for are empty here: the tests only need their names to be
        // loadable.
        for (const char* name : {"MainMenu", "LoadingScreen"}) {
            Process().Scenes().Register(name, [] {});
        }
        lasso::RegisterGamePlayScene();
        GameManager::Instance();  // creates the fader, which fades in from black
        // Lets the fade from black finish, so it does not run into the start of a test.
        Advance(0.6);
    }

    // Enters the gameplay scene as the menus leave the session.
    void Play(int level, Scenes from = Scenes::LevelSelection, int player = 1,
              GameMode mode = GameMode::LevelMode) {
        // The session fields are set before the load, since the scene builds its level and picks
        // its rider from them.
        GameManager& session = GameManager::Instance();
        session.CurrentLevel = level;
        session.SessionStartScene = from;
        session.CurrentPlayer = player;
        session.CurrentGameMode = mode;
        Process().Scenes().LoadScene("GamePlay");
        RunFrames(1);
    }

    // Looked up on each call because a test may load the scene several times, and a kept pointer
    // would belong to the old one. Play must have run first, as the result of the lookup is used
    // without a null check.
    LUM_GameController& Controller() {
        return *engine::FindWithTag("GameController")->GetComponent<LUM_GameController>();
    }
    // A missing label gives a text naming its path, so a failed comparison shows what was not
    // found instead of crashing.
    static std::string Text(const std::string& path) {
        const auto* label = engine::UiDriver::Find<engine::Text>("GamePlay/Canvas/" + path);
        return label == nullptr ? "<missing " + path + ">" : label->text;
    }
    // The path starts below GamePlay, not below the canvas as for Text and Click. An object counts
    // as shown only if its parents are active too, and one that does not exist counts as not
    // shown.
    static bool Shown(const std::string& path) {
        const engine::GameObject* object = engine::FindObject("GamePlay/" + path);
        return object != nullptr && object->ActiveInHierarchy();
    }
    // Goes through the UI driver, so a covered button fails the test, with a description of what
    // the driver found.
    static void Click(const std::string& path) {
        EXPECT_EQ(engine::UiDriver::Click("GamePlay/Canvas/" + path), engine::UiResult::Done)
            << engine::UiDriver::Describe("GamePlay/Canvas/" + path);
    }
    void RunUntilEnded() {
        // The bound of 60 × 400 = 24000 frames, 400 seconds at 60 frames a second, keeps a level
        // that never ends from hanging the run.
        for (int frame = 0; frame < 60 * 400 && !Controller().Outcome(); ++frame) {
            RunFrames(1);
        }
        // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
        ASSERT_TRUE(Controller().Outcome());
    }
    static SaveData& Save() { return *SaveData::Instance(); }
};

TEST_F(GamePlaySceneTest, LevelStartsWithItsTimeCountersAndBriefAtThePauseTimeScale) {
    const auto record = lasso::LoadContent<lasso::LevelRecord>("Levels/Level2");
    ASSERT_TRUE(record);
    Play(2);
    // Minutes and seconds are padded to two digits: 2 and 5 give 02:05.
    EXPECT_EQ(Text("GameTimer/TimerText"),
              fmt::format("{0:02}:{1:02}", record->Minutes, record->Seconds));
    // Each catch rule pairs a kind name, which makes up the label's name as in cowText, with a
    // pointer to the matching member of the level's targets.
    for (const auto& rule : quillon::lumen::kCatchRules) {
        EXPECT_EQ(Text("Counters/" + std::string(rule.kindName) + "Text"),
                  std::to_string(record->Targets.*rule.target))
            << rule.kindName;
    }
    EXPECT_EQ(Text("ObjectiveText"), record->Objectives[0].Instruction);
    EXPECT_TRUE(Shown("Canvas/LevelBrief"));
    EXPECT_EQ(Text("LevelBrief/BriefingText"), record->LevelBrief);
    EXPECT_DOUBLE_EQ(engine::Time::timeScale(), quillon::lumen::LUMSettings::GetPauseTimeScale());
    EXPECT_EQ(GameManager::Instance().CurrentGameState, GameState::GamePaused);
    // The brief lies over the pause button, so the click is refused, not lost without a sign.
    EXPECT_EQ(engine::UiDriver::Click("GamePlay/Canvas/PauseButton"), engine::UiResult::Blocked);

    EXPECT_TRUE(Shown("Levels/Level2"));
    // The spawn markers are gone by the time the level runs; the rider already stands at the
    // recorded position, as checked below.
    EXPECT_EQ(engine::FindObject("GamePlay/Levels/Level2/PlayerSpawns"), nullptr);
    const engine::GameObject* rider = engine::FindObject("GamePlay/Players/Dusty");
    ASSERT_NE(rider, nullptr);
    EXPECT_TRUE(rider->ActiveSelf());
    // The riders not chosen stay in the scene, only inactive, and FindObject finds inactive
    // objects too.
    EXPECT_FALSE(engine::FindObject("GamePlay/Players/Rosa")->ActiveSelf());
    EXPECT_EQ(rider->GetTransform().Position(), record->PrimaryPlayer.Position);

    Advance(5);  // reading the brief takes no time off
    EXPECT_EQ(Text("GameTimer/TimerText"),
              fmt::format("{0:02}:{1:02}", record->Minutes, record->Seconds));
    Click("LevelBrief/PlayButton");
    EXPECT_DOUBLE_EQ(engine::Time::timeScale(), 1.0);
    EXPECT_EQ(GameManager::Instance().CurrentGameState, GameState::GameResumed);
    Advance(3);
    // The timer starts with the Play button and counts whole seconds: a level of 2:05 would stand
    // at 125 - 3 = 122.
    EXPECT_EQ(Controller().LevelTime, record->Minutes * 60 + record->Seconds - 3);
}

TEST_F(GamePlaySceneTest, TheChosenRiderComesFromPlayerSelectionOtherwiseFromTheLevel) {
    struct Case {
        Scenes from;
        int player;
        const char* shown;
    };
    // The session's player number counts only when the session comes from player selection. The
    // same number 3 gives Hank from there and Dusty from level selection.
    for (const Case& c :
         {Case{Scenes::PlayerSelection, 3, "Hank"}, Case{Scenes::LevelSelection, 3, "Dusty"},
          Case{Scenes::MainMenu, 2, "Dusty"}}) {
        SCOPED_TRACE(c.shown);
        Play(1, c.from, c.player);
        for (const char* rider : {"Dusty", "Rosa", "Hank"}) {
            EXPECT_EQ(Shown(std::string("Players/") + rider), std::string(rider) == c.shown)
                << rider;
        }
        // The controller has to follow the rider that is shown, not merely the first one in the
        // list.
        EXPECT_EQ(Controller().MainPlayer.Get(),
                  engine::FindObject(std::string("GamePlay/Players/") + c.shown));
    }
}

// The playing rider and its mount wear the saved look on their look parts; other parts keep the
// model's colours, and a saved look outside 0 to 5 is the default.
TEST_F(GamePlaySceneTest, TheRiderAndTheMountWearTheSavedLook) {
    const lasso::LooksRecord looks = lasso::LoadLooks();
    // Six colours make 0 to 5 the valid indexes, which is what the cases with 6 and -1 below rely
    // on.
    ASSERT_EQ(looks.Rider.Colours.size(), 6u);
    ASSERT_EQ(looks.Horse.Colours.size(), 6u);
    const auto colour = [](const std::string& part) {
        const auto* renderer = engine::FindObject("GamePlay/Players/Hank/" + part)
                                   ->GetComponent<engine::MeshRenderer>();
        return renderer->Materials().at(0).color;
    };
    struct Case {
        int saved;
        size_t worn;
    };
    // Both ends of the range are covered, along with one value just past each end, which must fall
    // back to colour 0.
    for (const Case c : {Case{0, 0}, Case{3, 3}, Case{5, 5}, Case{6, 0}, Case{-1, 0}}) {
        SCOPED_TRACE(c.saved);
        GameManager::Instance().InitializeGame();
        // Set after InitializeGame and before Play, because the look is applied while the scene is
        // being built.
        Save().Player = c.saved;
        Play(1, Scenes::PlayerSelection, 3);
        for (const char* part : {"Torso", "ArmLeft", "ArmRight"}) {
            EXPECT_EQ(colour(std::string("Rider/Model/") + part), looks.Rider.Colours[c.worn])
                << part;
        }
        for (const char* part : {"Body", "Neck", "Head"}) {
            EXPECT_EQ(colour(std::string("Horse/Model/") + part), looks.Horse.Colours[c.worn])
                << part;
        }
        // The rider's head is not a look part and keeps its colour in each case, whereas the
        // horse's head, checked above, does change.
        EXPECT_EQ(colour("Rider/Model/Head"), (engine::Color{0.93f, 0.76f, 0.6f, 1.0f}));
        // The log carries the saved number as it is, so 6 and -1 appear there although colour 0 is
        // worn.
        EXPECT_TRUE(Captured().Contains(fmt::format("materialVariantIndex{0}", c.saved)));
    }
}

TEST_F(GamePlaySceneTest, WinningLevelOnePaysUnlocksSavesAndEndsOnce) {
    Play(1);
    Click("LevelBrief/PlayButton");
    // Level 1 has the tutorial as its first objective, so the catch becomes the current one only
    // after this call.
    GameManager::Instance().ObjectiveComplete();  // the tutorial's last card
    EXPECT_EQ(Text("ObjectiveText"), "Catch 1 cow with your lasso");
    EXPECT_FALSE(Shown("Canvas/LevelBrief"));
    Controller().updateKills("COW 1");
    EXPECT_EQ(Text("Counters/cowText"), "0");
    EXPECT_TRUE(Shown("Canvas/CapturedText"));
    // The outcome, the unlocked level and the coins are settled inside the updateKills call,
    // before another frame runs; only the panels come later.
    EXPECT_EQ(Controller().Outcome(), GameState::GameWin);
    EXPECT_EQ(Save().Level, 2);
    EXPECT_EQ(Save().Coins, 100);  // nearly all the time left: the top band
    EXPECT_TRUE(Captured().Contains(engine::LogLevel::Info, "Reward # 0-> 100 Coins"));

    // The two waits close in on the delay: hidden after 1.9 seconds, shown after 2.1, so the panel
    // appears about two seconds after the win.
    Advance(1.9);
    EXPECT_FALSE(Shown("Canvas/LevelComplete"));
    Advance(0.2);
    EXPECT_TRUE(Shown("Canvas/LevelComplete"));
    // The rewards follow the level-complete screen, and by 3.7 seconds after the win they are up.
    Advance(1.6);
    EXPECT_TRUE(Shown("Canvas/RewardsPanel"));
    EXPECT_EQ(Text("RewardsPanel/RewardsText0"), "100");
    EXPECT_EQ(engine::services::StoreReview::Requests(), 1);
    EXPECT_DOUBLE_EQ(engine::Time::timeScale(), quillon::lumen::LUMSettings::GetPauseTimeScale());

    // Late reports: a catch, the tutorial, the mount's death, pause and resume.
    Controller().updateKills("COW 2");
    // Each of these calls could change the state or pay again if the controller did not hold on to
    // its first outcome.
    GameManager::Instance().ObjectiveComplete();
    GameManager::Instance().GameLoose(lasso::kMountDownReason);
    Controller().PauseGame();
    Controller().ResumeGame();
    Advance(5);
    EXPECT_EQ(Controller().Outcome(), GameState::GameWin);
    EXPECT_EQ(GameManager::Instance().CurrentGameState, GameState::GameWin);
    // The reward line occurs once in the whole log, so the second catch paid nothing.
    EXPECT_EQ(Captured().Count("Reward # 0-> 100 Coins"), 1u);
    EXPECT_FALSE(Shown("Canvas/LevelFailed"));
    EXPECT_FALSE(Shown("Canvas/ReasonPanel"));
    EXPECT_TRUE(Shown("Canvas/LevelComplete"));
    EXPECT_EQ(Save().Coins, 100);
    EXPECT_EQ(engine::services::StoreReview::Requests(), 1);

    // A new run has only the save file to go by, so these values prove that the win was written to
    // disk.
    Relaunch();
    GameManager::Instance().InitializeGame();
    EXPECT_EQ(Save().Level, 2);
    EXPECT_EQ(Save().Coins, 100);
}

TEST_F(GamePlaySceneTest, RunningOutOfTimeFailsTheLevelWithItsReasonAndNoReward) {
    Play(2);
    Click("LevelBrief/PlayButton");
    RunUntilEnded();
    EXPECT_EQ(Controller().Outcome(), GameState::GameLoose);
    EXPECT_EQ(Text("GameTimer/TimerText"), "00:00");
    // The loss is fixed at once, but its screen waits about two seconds, as the win screen does.
    EXPECT_FALSE(Shown("Canvas/LevelFailed"));
    Advance(2.05);
    EXPECT_TRUE(Shown("Canvas/LevelFailed"));
    EXPECT_TRUE(Shown("Canvas/ReasonPanel"));
    EXPECT_EQ(Text("ReasonPanel/ReasonText"), "Time is up !");
    Advance(10);
    // The timer stays at zero and does not run on below it.
    EXPECT_EQ(Controller().LevelTime, 0);
    EXPECT_FALSE(Shown("Canvas/RewardsPanel"));
    EXPECT_FALSE(Shown("Canvas/LevelComplete"));
    // Save().Level is the progress, not the level being played: it is still 1 after a failed level
    // 2.
    EXPECT_EQ(Save().Level, 1);
    EXPECT_EQ(Save().Coins, 0);
}

TEST_F(GamePlaySceneTest, TheMountsDeathLosesTheLevelOnce) {
    Play(2);
    Click("LevelBrief/PlayButton");
    GameManager::Instance().GameLoose(lasso::kMountDownReason);
    // The second report is only logged; the outcome and its reason stay as the first one set them.
    GameManager::Instance().GameLoose(lasso::kMountDownReason);
    EXPECT_EQ(Captured().Count("Game loose is being called multiple times !"), 1u);
    for (const char* animal : {"COW 1", "COW 2", "SHEEP 1"}) {  // every target met after all
        Controller().updateKills(animal);
    }
    Advance(4);
    EXPECT_EQ(Controller().Outcome(), GameState::GameLoose);
    // The objective count stands at 1 even though the level is lost, so the outcome must not be
    // worked out again from it.
    EXPECT_EQ(Controller().CompletedObjectives, 1);
    EXPECT_TRUE(Shown("Canvas/LevelFailed"));
    EXPECT_FALSE(Shown("Canvas/LevelComplete"));
    EXPECT_EQ(Text("ReasonPanel/ReasonText"), "Your horse is down !");
    // The text stops before the amount, so it would match a reward of any size paid from zero
    // coins.
    EXPECT_FALSE(Captured().Contains("Reward # 0-> "));
    EXPECT_EQ(Save().Level, 1);
}

TEST_F(GamePlaySceneTest, NextGoesThroughTheLoadingScreenToTheNextLevelOnce) {
    Play(1);
    Click("LevelBrief/PlayButton");
    GameManager::Instance().ObjectiveComplete();
    Controller().updateKills("COW");
    // Long enough for the completion screen to come up, so that its button can be clicked.
    Advance(4);
    Click("LevelComplete/NextButton");
    // Called directly, as the UI might refuse a second click; the level must still be 2 and not 3.
    Controller().LoadNextLevel();  // a second press
    GameManager& session = GameManager::Instance();
    EXPECT_EQ(session.CurrentLevel, 2);
    EXPECT_EQ(session.NextSceneToLoad, Scenes::GamePlay);
    EXPECT_EQ(session.SessionStartScene, Scenes::LoadingScreen);
    // The result screen left the pause time scale in force, and going on to the next scene has to
    // lift it.
    EXPECT_DOUBLE_EQ(engine::Time::timeScale(), 1.0);
    // The scene changes after the fade, not at the click.
    Advance(0.6);
    EXPECT_EQ(Process().Scenes().ActiveScene().Name(), "LoadingScreen");
}

TEST_F(GamePlaySceneTest, LeavingForTheMenuStopsTheMusicSoTheMenuMusicStarts) {
    // Created before the scene is loaded, and it lives on through the scene changes, so the
    // reference is still valid at the end.
    auto& sound = sound_test::CreateSoundController();
    Play(2);
    Click("LevelBrief/PlayButton");
    Click("PauseButton");
    EXPECT_TRUE(Shown("Canvas/PauseScreen"));
    Click("PauseScreen/HomeButton");
    Advance(0.6);
    EXPECT_EQ(Process().Scenes().ActiveScene().Name(), "LoadingScreen");
    EXPECT_EQ(GameManager::Instance().NextSceneToLoad, Scenes::MainMenu);
    // PlayMusicLoop starts the menu track only if the level's loop has been stopped, so this
    // checks the clean-up done on leaving.
    sound.PlayMusicLoop(quillon::lumen::SoundType::MenusMusic);  // as the menu does
    // The clip is optional, so it is checked before it is read.
    ASSERT_TRUE(sound.BGAudioSource->Clip());
    EXPECT_EQ(*sound.BGAudioSource->Clip(), sound_test::kMenusMusic);
    EXPECT_TRUE(sound.BGAudioSource->IsPlaying());
}

// Esc ("Pause") acts as a click on the pause button: not while the brief or the pause screen
// covers it.
TEST_F(GamePlaySceneTest, ThePauseKeyPausesOnlyWhereThePauseButtonCanBeClicked) {
    Play(2);
    engine::Input::Press("Pause");
    // The key press is handled during the next frame, so a frame has to run before the result can
    // be seen.
    RunFrames(1);
    EXPECT_TRUE(Shown("Canvas/LevelBrief"));
    EXPECT_FALSE(Shown("Canvas/PauseScreen"));
    Click("LevelBrief/PlayButton");
    // An extra frame shows that the earlier key press was not kept and carried out once the brief
    // had gone.
    RunFrames(1);
    EXPECT_EQ(GameManager::Instance().CurrentGameState, GameState::GameResumed);
    engine::Input::Press("Pause");
    RunFrames(1);
    EXPECT_TRUE(Shown("Canvas/PauseScreen"));
    EXPECT_EQ(GameManager::Instance().CurrentGameState, GameState::GamePaused);
    Click("PauseScreen/ResumeButton");
    RunFrames(1);
    EXPECT_EQ(GameManager::Instance().CurrentGameState, GameState::GameResumed);
}

TEST_F(GamePlaySceneTest, SurvivingUntilTheTimerRunsOutWins) {
    const auto survival = lasso::LoadContent<lasso::LevelRecord>("Levels/Survival");
    ASSERT_TRUE(survival);
    // Survival has its own level record, so the brief below comes from that one and not from level
    // 1.
    Play(1, Scenes::MainMenu, 1, GameMode::SurvivalMode);
    EXPECT_TRUE(Shown("Levels/Survival"));
    EXPECT_EQ(Text("LevelBrief/BriefingText"), survival->LevelBrief);
    // There is no catch objective to show in this mode.
    EXPECT_FALSE(Shown("Canvas/ObjectiveText"));
    EXPECT_TRUE(Shown("Canvas/PauseButton"));
    // Standing still among bulls would lose the horse before the time is up.
    Controller().MainPlayer->GetComponent<lasso::MountDamage>()->inmune = true;
    Click("LevelBrief/PlayButton");
    RunUntilEnded();
    // The same event that loses a normal level, the timer reaching zero, wins here.
    EXPECT_EQ(Controller().Outcome(), GameState::GameWin);
    Advance(6);
    EXPECT_TRUE(Shown("Canvas/LevelComplete"));
    // A survival win raises the saved progress as well, from 1 to 2.
    EXPECT_EQ(Save().Level, 2);
}

}  // namespace

namespace {

TEST_F(GamePlaySceneTest, TheLevelStandsOnItsNavigationMeshWithItsAnimalsAndMountedRider) {
    const auto record = lasso::LoadContent<lasso::LevelRecord>("Levels/Level2");
    ASSERT_TRUE(record);
    Play(2);
    EXPECT_TRUE(engine::Navigation::HasMesh());
    const engine::GameObject* animals = engine::FindObject("GamePlay/Levels/Level2/Animals");
    ASSERT_NE(animals, nullptr);
    // One child per record: no animal is left out and none is added.
    ASSERT_EQ(animals->Children().size(), record->Animals.size());
    for (const auto& animal : animals->Children()) {
        EXPECT_EQ(animal->Tag(), "Animal");
        // The name decides whether a catch counts, so a name that no catch rule matches could
        // never lower a counter.
        EXPECT_TRUE(quillon::lumen::MatchCatch(animal->Name())) << animal->Name();
        EXPECT_NE(animal->GetComponent<lasso::AnimalController>(), nullptr);
        // The collider is a trigger, so it reports contacts without pushing other bodies.
        EXPECT_TRUE(animal->GetComponent<engine::CapsuleCollider>()->IsTrigger());
        EXPECT_NE(animal->Find("Model"), nullptr);
    }
    EXPECT_NE(engine::FindObject("GamePlay/Levels/Level2/Obstacles/Fence1")
                  ->GetComponent<engine::BoxCollider>(),
              nullptr);
    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetGameObject().Tag(), "MainCamera");
}

// Follows one throw through the real parts, from the button to the counter, without calling
// updateKills directly as the other tests do.
TEST_F(GamePlaySceneTest, TheThrowButtonThrowsTheLassoWhichCatchesAndReports) {
    Play(2);
    Click("LevelBrief/PlayButton");
    engine::GameObject& rider = *Controller().MainPlayer;
    engine::GameObject* cow = engine::FindObject("GamePlay/Levels/Level2/Animals/COW");
    ASSERT_NE(cow, nullptr);
    // Puts the cow seven units in front of the rider, in the rider's own space, so the throw meets
    // it whichever way the rider faces. It is moved through its agent, which keeps the agent's own
    // position in step.
    cow->GetComponent<engine::NavMeshAgent>()->Warp(rider.GetTransform().TransformPoint({0, 0, 7}));
    cow->GetComponent<lasso::AnimalController>()->playerDetectDistance = 0;  // stays put
    Click("ThrowButton");
    RunFrames(1);
    // The pressed look is a separate object that takes the place of the button while the throw
    // lasts.
    EXPECT_TRUE(Shown("Canvas/ThrowButtonPressed"));
    EXPECT_FALSE(Shown("Canvas/ThrowButton"));
    Advance(1.5);
    EXPECT_TRUE(Shown("Canvas/ThrowButton"));
    // Level 2 asks for two cows, so one catch leaves 1.
    EXPECT_EQ(Text("Counters/cowText"), "1");
    EXPECT_TRUE(Captured().Contains(engine::LogLevel::Info, "COW"));
}

TEST_F(GamePlaySceneTest, AttacksThatKillTheMountLoseTheLevelOnce) {
    Play(2);
    Click("LevelBrief/PlayButton");
    engine::GameObject& rider = *Controller().MainPlayer;
    // Twelve hits of 15 add up to 180 damage, with 1.1 seconds between them so that each one comes
    // as an attack of its own.
    for (int hit = 0; hit < 12; ++hit) {
        // The message is delivered by name, so the string has to match the receiving method
        // exactly.
        engine::SendMessageUpwards(rider, "getDamaged", 15.0f);
        Advance(1.1);
    }
    EXPECT_EQ(engine::UiDriver::Find<engine::Image>("GamePlay/Canvas/HealthBar/Fill")->fillAmount,
              0.0f);
    EXPECT_EQ(Controller().Outcome(), GameState::GameLoose);
    // The warning is logged on a repeated loss, so its absence shows that the mount reported its
    // death only once.
    EXPECT_FALSE(Captured().Contains("Game loose is being called multiple times !"));
    Advance(2.1);
    EXPECT_TRUE(Shown("Canvas/LevelFailed"));
    EXPECT_EQ(Text("ReasonPanel/ReasonText"), "Your horse is down !");
    EXPECT_EQ(Save().Level, 1);
}

}  // namespace
