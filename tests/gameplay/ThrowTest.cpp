/*
 * Checks the two halves of a rope throw: the player's switch between held and thrown rope, and the
 * loop's catch of the animals it touches. The throw tests build a rider, press the throw input,
 * and read the state from which ropes and buttons are active. The catch test places objects inside
 * a trigger sphere and looks at their hunted flag, their collider and the log.
 */
#include <gtest/gtest.h>

#include "framework/session/GameManager.h"
#include "gameplay/AnimalController.h"
#include "gameplay/BtnEnabler.h"
#include "gameplay/PlayerController.h"
#include "gameplay/Rope.h"
#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestProcess.h"

namespace {

using quillon::lumen::GameManager;
using quillon::lumen::GameState;

// A rider with a held rope, a thrown rope whose clip ends with "EnableBtn" (or not), and the two
// looks of the throw button.
class ThrowTest : public testing_support::TestProcess {
protected:
    // Called by the test instead of SetUp, because one test needs a clip with the end event and a
    // clip without it.
    void Build(bool endEvent) {
        engine::GameObject& rider = engine::GameObject::Create("Rider");
        player_ = &rider.AddComponent<lasso::PlayerController>();
        player_->handRope = rider.CreateChild("HandRope");
        engine::GameObject& thrown = rider.CreateChild("ThrowRope");
        auto& animator = thrown.AddComponent<engine::Animator>();
        animator.AddState("Held");
        engine::AnimationClip clip{1.0};
        if (endEvent) {
            clip.events.push_back({1.0, "EnableBtn"});
        }
        animator.AddState("Throw", clip);
        animator.AddTransition("Throw", "Throw");
        thrown.AddComponent<lasso::BtnEnabler>().player = player_;
        // Starts in the ready state: thrown rope and pressed button hidden, held rope and normal
        // button showing.
        thrown.SetActive(false);
        player_->throwRope = thrown;
        player_->throwBtn = engine::GameObject::Create("ThrowButton");
        player_->throwBtnPressed = engine::GameObject::Create("ThrowButtonPressed");
        player_->throwBtnPressed->SetActive(false);
        // Longer than the 1.0 clip, so an end by the event and an end by this length fall at
        // different times.
        player_->throwLength = 1.5;
    }

    // Throwing and Ready both look at the same four objects. A half-finished switch satisfies
    // neither, so a false Throwing does not imply Ready.
    bool Throwing() const {
        return player_->throwRope->ActiveSelf() && !player_->handRope->ActiveSelf() &&
               player_->throwBtnPressed->ActiveSelf() && !player_->throwBtn->ActiveSelf();
    }
    bool Ready() const {
        return !player_->throwRope->ActiveSelf() && player_->handRope->ActiveSelf() &&
               !player_->throwBtnPressed->ActiveSelf() && player_->throwBtn->ActiveSelf();
    }

    lasso::PlayerController* player_ = nullptr;
};

TEST_F(ThrowTest, AThrowRunsUntilItsEndEventOrTheClipLengthIfTheEventIsMissed) {
    for (bool endEvent : {true, false}) {
        SCOPED_TRACE(endEvent ? "end event" : "no end event");
        Build(endEvent);
        engine::Input::Press("Throw");
        RunFrames(1);
        EXPECT_TRUE(Throwing());
        EXPECT_EQ(player_->throwRope->GetComponent<engine::Animator>()->FiredTriggers().back(),
                  "Throw");
        Advance(1.1);
        // At 1.1 the event at 1.0 has fired but the length of 1.5 has not run out, so only the
        // clip with the event is ready.
        EXPECT_EQ(Ready(), endEvent);
        Advance(0.5);
        // At 1.6 in total the length has passed as well, which ends the throw even without the
        // event.
        EXPECT_TRUE(Ready());
        // The old rider has to go before the next Build, or two controllers would be there for the
        // next press.
        engine::Destroy(player_->GetGameObject());
        RunFrames(1);
    }
}

TEST_F(ThrowTest, ThrowIsTakenOnlyInPlay) {
    Build(true);
    for (GameState state : {GameState::GamePaused, GameState::GameWin, GameState::GameLoose}) {
        // The state is written directly, so each round starts from an untouched, ready rider.
        GameManager::Instance().CurrentGameState = state;
        engine::Input::Press("Throw");
        RunFrames(1);
        EXPECT_TRUE(Ready()) << static_cast<int>(state);
    }
    GameManager::Instance().CurrentGameState = GameState::GameResumed;
    RunFrames(1);  // the last press is released
    engine::Input::Press("Throw");
    RunFrames(1);
    EXPECT_TRUE(Throwing());
}

// The loop is a trigger sphere of radius 1 at its default position, and the objects added by the
// test stand 0.5 from the origin, well inside it.
class RopeTest : public testing_support::TestProcess {
protected:
    void SetUp() override {
        TestProcess::SetUp();
        engine::GameObject& loop = engine::GameObject::Create("Loop");
        loop.AddComponent<engine::SphereCollider>(1.0f).SetTrigger(true);
        loop.AddComponent<lasso::Rope>();
    }

    static engine::GameObject& Add(const char* name, const char* tag, glm::vec3 position) {
        engine::GameObject& object = engine::GameObject::Create(name);
        object.SetTag(tag);
        object.GetTransform().SetPosition(position);
        object.AddComponent<engine::CapsuleCollider>().SetTrigger(true);
        // Given to untagged objects too, so that the tag alone tells the fence from an animal.
        object.AddComponent<lasso::AnimalController>();
        return object;
    }
};

TEST_F(RopeTest, CatchesEveryAnimalItTouchesOnceAndIgnoresOtherObjects) {
    engine::GameObject& cow = Add("COW", "Animal", {0.5f, 0, 0});
    engine::GameObject& sheep = Add("SHEEP", "Animal", {-0.5f, 0, 0});
    engine::GameObject& fence = Add("Fence", "Untagged", {0, 0, 0.5f});
    engine::GameObject& pulled = Add("PIG", "Animal", {0, 0, -0.5f});
    // Marked as hunted before any contact, so the loop must pass it over: its collider stays on
    // and its name is not logged.
    pulled.GetComponent<lasso::AnimalController>()->isHunted = true;
    Advance(0.2);
    for (engine::GameObject* animal : {&cow, &sheep}) {
        EXPECT_TRUE(animal->GetComponent<lasso::AnimalController>()->isHunted) << animal->Name();
        EXPECT_FALSE(animal->GetComponent<engine::CapsuleCollider>()->Enabled());
        // The name appears once in the log although the animal stays within the loop's reach for
        // the whole 0.2 seconds.
        EXPECT_EQ(Captured().Count(animal->Name()), 1u);
    }
    EXPECT_FALSE(fence.GetComponent<lasso::AnimalController>()->isHunted);
    EXPECT_TRUE(fence.GetComponent<engine::CapsuleCollider>()->Enabled());
    EXPECT_TRUE(pulled.GetComponent<engine::CapsuleCollider>()->Enabled());
    EXPECT_EQ(Captured().Count("PIG"), 0u);
}

}  // namespace
