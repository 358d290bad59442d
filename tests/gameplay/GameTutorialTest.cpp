#include <gtest/gtest.h>

#include <string>

#include "framework/level/LUM_GameController.h"
#include "framework/session/GameManager.h"
#include "framework/settings/LUMSettings.h"
#include "gameplay/GameTutorial.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Selectable.h"
#include "support/TestProcess.h"

namespace {

using lasso::GameTutorial;
using quillon::lumen::GameManager;

// Records the objectives the tutorial reports, in place of the level controller.
class ObjectiveCounter : public quillon::lumen::LUM_GameController {
public:
    int reported = 0;
    void CheckLevelStatus(int /*reasonIndex*/) override { ++reported; }

protected:
    // Empty overrides keep the level controller's own start-up from running, so the counter needs
    // no level around it.
    void Awake() override {}
    void Start() override {}
};

// A screen with controls under "Hud", the overlay panel and `cards` cards, each with a button.
class GameTutorialTest : public testing_support::TestProcess {
protected:
    GameTutorial& Build(int cards) {
        counter_ = &engine::GameObject::Create("GameController").AddComponent<ObjectiveCounter>();
        // The tutorial reports to the controller registered here, so this is set before the first
        // frame, on which an empty tutorial already reports.
        GameManager::Instance().GC = counter_;
        GameManager::Instance().Objectives = 2;
        hud_ = &engine::GameObject::Create("Hud");
        panel_ = &engine::GameObject::Create("TutorialPanel");
        auto& tutorial = engine::GameObject::Create("Tutorial").AddComponent<GameTutorial>();
        tutorial.TutorialPanel = *panel_;
        tutorial.InstructionDelay = 1;
        tutorial.TimeScale = 0.5f;
        for (int i = 1; i <= cards; ++i) {
            engine::GameObject& card = panel_->CreateChild("Card" + std::to_string(i));
            card.CreateChild("OkButton").AddComponent<engine::Button>();
            engine::GameObject& control = hud_->CreateChild("Control" + std::to_string(i));
            tutorial.Instructions.push_back({0, card, control, {}});
        }
        // The numbering runs after the loop, when the list is complete. A test that wants other
        // numbers overwrites QueueID after Build returns.
        tutorial.SpecifyIndex();
        return tutorial;
    }

    // The event is raised directly, without a pointer or a visibility check, so a test can also
    // press a card that is already hidden.
    void Press(int card) {
        panel_->Find("Card" + std::to_string(card) + "/OkButton")
            ->GetComponent<engine::Button>()
            ->onClick.Raise();
    }
    bool CardShown(int card) const {
        // ActiveSelf leaves parents out of account, so a card counts as shown only if the panel is
        // active too.
        return panel_->ActiveSelf() && panel_->Find("Card" + std::to_string(card))->ActiveSelf();
    }
    engine::GameObject* Control(int card) const {
        // The lookup goes by path under "Hud", so it gives null while the control is moved to the
        // panel. That is how the tests see it being lifted.
        return engine::FindObject("Hud/Control" + std::to_string(card));
    }

    ObjectiveCounter* counter_ = nullptr;
    engine::GameObject* hud_ = nullptr;
    engine::GameObject* panel_ = nullptr;
};

TEST_F(GameTutorialTest, ShowsEachCardAfterTheDelayAndReportsOnceAfterTheLast) {
    GameTutorial& tutorial = Build(2);
    RunFrames(1);
    EXPECT_FALSE(panel_->ActiveSelf());
    EXPECT_DOUBLE_EQ(engine::Time::timeScale(), quillon::lumen::LUMSettings::GetDefaultTimeScale());
    // The delay is 1 s, so the panel is still hidden after one frame and the first card is up at
    // 1.1 s.
    Advance(1.1);
    ASSERT_TRUE(CardShown(1));
    EXPECT_FALSE(panel_->Find("Card2")->ActiveSelf());
    EXPECT_DOUBLE_EQ(engine::Time::timeScale(), 0.5);
    EXPECT_EQ(Control(1), nullptr);  // lifted above the overlay
    EXPECT_EQ(panel_->Find("Control1")->Parent(), panel_);

    Press(1);
    EXPECT_FALSE(panel_->ActiveSelf());  // hidden at once
    EXPECT_FALSE(panel_->Find("Card1")->ActiveSelf());
    ASSERT_NE(Control(1), nullptr);
    // The first of two controls belongs at index 0; simply appending it on return would give 1.
    EXPECT_EQ(Control(1)->SiblingIndex(), 0u);  // its own place, not drawn over what came later
    // This second press must neither skip card 2 nor restart anything, which the count of 2 below
    // confirms.
    Press(1);  // while the next card is pending
    Advance(1.1);
    EXPECT_TRUE(CardShown(2));
    EXPECT_EQ(tutorial.count, 2);

    Press(2);
    // The repeated press on the last card must not report the objective a second time.
    Press(2);
    Advance(2);
    EXPECT_TRUE(tutorial.Finished());
    EXPECT_EQ(counter_->reported, 1);
    EXPECT_NE(Control(2), nullptr);
    EXPECT_FALSE(panel_->ActiveSelf());
}

TEST_F(GameTutorialTest, AnEmptyListReportsTheObjectiveOnTheFirstFrame) {
    GameTutorial& tutorial = Build(0);
    // With no cards there is nothing to wait for, so a single frame is enough despite the delay of
    // 1 s.
    RunFrames(1);
    EXPECT_TRUE(tutorial.Finished());
    EXPECT_EQ(counter_->reported, 1);
}

TEST_F(GameTutorialTest, ASkippedNumberLeavesThePanelUpWithNoCard) {
    GameTutorial& tutorial = Build(2);
    // Counting starts at 1. With the cards numbered 2 and 3 no entry matches the first turn, yet
    // the panel still opens when the delay is over.
    tutorial.Instructions[0].QueueID = 2;
    tutorial.Instructions[1].QueueID = 3;
    Advance(1.2);
    EXPECT_TRUE(panel_->ActiveSelf());
    EXPECT_FALSE(panel_->Find("Card1")->ActiveSelf());
    EXPECT_FALSE(panel_->Find("Card2")->ActiveSelf());
}

TEST_F(GameTutorialTest, WaitsForTheBriefToClose) {
    GameTutorial& tutorial = Build(0);
    GameManager::Instance().CurrentGameState = quillon::lumen::GameState::GamePaused;
    // An empty tutorial normally finishes in one frame, so three frames without finishing show
    // that the paused state holds it back.
    RunFrames(3);
    EXPECT_FALSE(tutorial.Finished());
    GameManager::Instance().CurrentGameState = quillon::lumen::GameState::GameResumed;
    RunFrames(1);
    EXPECT_TRUE(tutorial.Finished());
}

}  // namespace
