/*
 * Checks the order of work inside a frame, the payment of game time in fixed steps, and what an
 * exception does to a frame. Hooks are added to the stages of the process, frames are run, and
 * recorded calls or counters are compared. Exceptions are treated differently by source: one
 * thrown by a component's Update is logged and the frame continues, while one thrown by a hook
 * reaches the caller.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "support/TestProcess.h"

namespace {

using FrameStagesTest = testing_support::TestProcess;

// The hooks are added out of stage order on purpose. Stages decide first, then the order number,
// so -5 precedes 10, and equal numbers keep the order of addition, so "late" precedes "later".
TEST_F(FrameStagesTest, HooksRunByOrderThenByAdditionAndCanBeRemoved) {
    std::vector<std::string> calls;
    auto& stages = Process().Stages();
    stages.Add(engine::FrameStage::Navigation, 10, "late", [&] { calls.push_back("late"); });
    auto early =
        stages.Add(engine::FrameStage::Navigation, -5, "early", [&] { calls.push_back("early"); });
    stages.Add(engine::FrameStage::Navigation, 10, "later", [&] { calls.push_back("later"); });
    stages.Add(engine::FrameStage::Animation, 0, "animation", [&] { calls.push_back("anim"); });
    stages.Add(engine::FrameStage::Update, 0, "update", [&] { calls.push_back("update"); });
    RunFrames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"update", "early", "late", "later", "anim"}));

    stages.Remove(early);
    calls.clear();
    RunFrames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"update", "late", "later", "anim"}));
}

TEST_F(FrameStagesTest, AHookRemovedDuringItsStageIsNotCalledAgain) {
    int second = 0;
    // Captured by reference because the remover is added before the id exists; it is filled in
    // before any frame runs. Later frames call Remove again with an id that is already gone, which
    // must do no harm.
    engine::StageHookId secondId;
    auto& stages = Process().Stages();
    stages.Add(engine::FrameStage::LateUpdate, 0, "remover", [&] { stages.Remove(secondId); });
    secondId = stages.Add(engine::FrameStage::LateUpdate, 1, "second", [&] { ++second; });
    RunFrames(3);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(stages.Names(engine::FrameStage::LateUpdate), std::vector<std::string>{"remover"});
}

// One row of the fixed-step table. Steps are 0.02 s: 61 frames at 60 Hz have 60 frames behind
// them, which is 1 s or 50 steps. A scale of 0.01 over 300 frames gives 0.05 s, so 2 steps with
// 0.01 s left over. One-second frames would need 50 steps each but hit the cap: 24 over three
// frames, 8 each.
struct FixedCase {
    const char* name;
    double frameStep;
    double timeScale;
    int frames;
    int expectedSteps;
};

class FixedStepTest : public testing_support::TestProcess,
                      public ::testing::WithParamInterface<FixedCase> {
protected:
    // The frame length belongs to the options the process is built with, so it is set here and not
    // in the test body.
    engine::ProcessOptions Options() const override {
        auto options = TestProcess::Options();
        options.virtualStep = GetParam().frameStep;
        return options;
    }
};

TEST_P(FixedStepTest, PaysOutGameTimeInFixedStepsWithACapPerFrame) {
    const FixedCase& c = GetParam();
    int steps = 0;
    Process().Stages().Add(engine::FrameStage::FixedStep, 0, "count", [&] {
        EXPECT_TRUE(Process().TimeNow().inFixedStep);
        ++steps;
    });
    engine::Time::SetTimeScale(c.timeScale);
    RunFrames(c.frames);
    EXPECT_EQ(steps, c.expectedSteps);
}

// The first frame has no game time behind it; each later frame pays out what the previous one ran.
INSTANTIATE_TEST_SUITE_P(Cases, FixedStepTest,
                         ::testing::Values(FixedCase{"SixtyHertzFrames", 1.0 / 60, 1.0, 61, 50},
                                           FixedCase{"FiftyHertzFrames", 1.0 / 50, 1.0, 11, 10},
                                           FixedCase{"TinyTimeScale", 1.0 / 60, 0.01, 301, 2},
                                           FixedCase{"HalfTimeScale", 1.0 / 50, 0.5, 21, 10},
                                           FixedCase{"LongFramesCapped", 1.0, 1.0, 4, 24}),
                         [](const auto& param) { return std::string(param.param.name); });

struct Thrower : engine::Component {
    int updates = 0;
    void Update() override {
        // Counted before the throw, so the number tells how often Update was entered.
        ++updates;
        throw std::runtime_error("rope snapped");
    }
};

struct Survivor : engine::Component {
    int updates = 0;
    void Update() override { ++updates; }
};

TEST_F(FrameStagesTest, AnExceptionInUpdateIsLoggedAndTheFrameGoesOn) {
    auto& root = engine::GameObject::Create("Ranch");
    auto& thrower = root.CreateChild("Lasso").AddComponent<Thrower>();
    auto& survivor = engine::GameObject::Create("Horse").AddComponent<Survivor>();
    RunFrames(2);
    // Two calls in two frames show that a component is not switched off for having thrown.
    EXPECT_EQ(thrower.updates, 2);
    EXPECT_EQ(survivor.updates, 2);
    EXPECT_FALSE(Process().InFrame());
    EXPECT_TRUE(Captured().Contains(engine::LogLevel::Error,
                                    "Exception in Update of (anonymous namespace)::Thrower on "
                                    "Ranch/Lasso: rope snapped"));
}

// The in-frame flag must be cleared while the exception unwinds, or the process would seem to be
// still inside a frame.
TEST_F(FrameStagesTest, AThrowingHookLeavesTheProcessOutOfTheFrame) {
    Process().Stages().Add(engine::FrameStage::Update, 0, "bad",
                           [] { throw std::runtime_error("hook failed"); });
    EXPECT_THROW(RunFrames(1), std::runtime_error);
    EXPECT_FALSE(Process().InFrame());
}

}  // namespace
