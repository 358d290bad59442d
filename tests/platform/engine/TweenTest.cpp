/*
 * Checks tweens that take a number from 2 to 4 in half a second, on game or real time, and the
 * ways they end. Start ties each tween to the shared owner and lets it write into the test's
 * locals by reference, so those must outlive the running tween.
 */
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Tween.h"
#include "support/TestProcess.h"

namespace {

class TweenTest : public testing_support::TestProcess {
protected:
    engine::Component& Owner() {
        // Created on first use, so all tweens of a test share one owner and go together when it is
        // destroyed.
        if (!owner_) {
            owner_ = &engine::GameObject::Create("Owner").AddComponent<engine::Component>();
        }
        return *owner_;
    }

    engine::RoutineHandle Start(engine::TimeMode time, float& value, bool& done) {
        return engine::StartTween(Owner(), engine::Tween{.from = 2,
                                                         .to = 4,
                                                         .duration = 0.5,
                                                         .time = time,
                                                         .apply = [&value](float v) { value = v; },
                                                         .onComplete = [&done] { done = true; }});
    }

    engine::Ref<engine::Component> owner_;
};

TEST_F(TweenTest, MovesTheNumberOverItsDurationInGameOrRealTime) {
    engine::Time::SetTimeScale(0);
    float game = 0, real = 0;
    bool gameDone = false, realDone = false;
    Start(engine::TimeMode::Game, game, gameDone);
    Start(engine::TimeMode::Real, real, realDone);
    EXPECT_FLOAT_EQ(game, 2);  // the start value applies at once
    Advance(0.25);
    // Halfway through: 2 + (4 - 2) * 0.25 / 0.5 = 3, give or take a frame's step.
    EXPECT_NEAR(real, 3, 0.1);
    Advance(0.3);
    EXPECT_TRUE(realDone);
    EXPECT_FLOAT_EQ(real, 4);
    EXPECT_FALSE(gameDone);  // game time stands still at scale 0
    EXPECT_FLOAT_EQ(game, 2);

    engine::Time::SetTimeScale(1);
    // The game tween made no progress at scale 0, so it needs its whole 0.5 seconds now.
    Advance(0.55);
    EXPECT_TRUE(gameDone);
    EXPECT_FLOAT_EQ(game, 4);
}

TEST_F(TweenTest, StopsWhenStoppedOrWhenItsOwnerGoes) {
    float stopped = 0, orphaned = 0;
    bool stoppedDone = false, orphanedDone = false;
    auto handle = Start(engine::TimeMode::Real, stopped, stoppedDone);
    Start(engine::TimeMode::Real, orphaned, orphanedDone);
    Advance(0.1);
    Owner().StopRoutine(handle);
    const float stoppedAt = stopped;
    engine::Destroy(Owner().GetGameObject());
    const float orphanedAt = orphaned;
    Advance(1);
    EXPECT_FLOAT_EQ(stopped, stoppedAt);
    EXPECT_NEAR(orphaned, orphanedAt, 0.05);  // at most the destroying frame's step
    // The extra second is longer than the duration, yet neither way of ending early may count as
    // completion.
    EXPECT_FALSE(stoppedDone);
    EXPECT_FALSE(orphanedDone);
}

}  // namespace
