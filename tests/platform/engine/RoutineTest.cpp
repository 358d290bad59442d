/*
 * Checks when engine routines resume, when they stop and that stopped ones are dropped. Runner's
 * coroutines record how far they got in steps or in a counter, so a test starts one, moves time
 * with Advance or RunFrames, and compares the record. The count in Process().Routines() shows
 * whether a stopped routine is still held.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "support/TestProcess.h"

using testing::ElementsAre;

namespace {

class Runner : public engine::Component {
public:
    std::vector<std::string> steps;
    // Raised once per resumption of Forever, whose loop has no end and so no final step to record.
    int resumedAfterWait = 0;

    engine::Routine WaitScaled(double seconds) {
        co_await engine::WaitForSeconds{seconds};
        steps.push_back("scaled");
    }
    engine::Routine WaitReal(double seconds) {
        co_await engine::WaitForSecondsRealtime{seconds};
        steps.push_back("real");
    }
    engine::Routine Forever() {
        for (;;) {
            co_await engine::NextFrame{};
            ++resumedAfterWait;
        }
    }
    engine::Routine Phases() {
        steps.push_back("started");
        co_await engine::NextFrame{};
        steps.push_back("next frame");
        co_await engine::EndOfFrame{};
        steps.push_back("end of frame");
    }
    engine::Routine Child() {
        co_await engine::WaitForSeconds{0.1};
        steps.push_back("child");
    }
    engine::Routine Parent() {
        // The nested routine must finish before the parent goes on, which is why the expected
        // order is child, then parent.
        co_await Child();
        steps.push_back("parent");
    }
    engine::Routine Until(const bool* flag) {
        // The flag is read through the pointer at each poll, so the caller's bool must outlive the
        // routine.
        engine::WaitUntil raised{[flag] { return *flag; }};
        co_await raised;
        steps.push_back("until");
    }
    // A predicate too large for std::function's small buffer: a double destruction would show.
    engine::Routine UntilNamed(const bool* flag, std::string name) {
        // The name comes in by value and is captured twice, so each poll with a raised flag reads
        // two separate strings owned by the predicate.
        engine::WaitUntil raised{[flag, name, copy = name] { return *flag && name == copy; }};
        co_await raised;
        steps.push_back(name);
    }
    engine::Routine StopsItself() {
        // The body runs on after this call. The stop takes hold at the co_await below, so the step
        // after it must not be recorded.
        StopAllRoutines();
        co_await engine::NextFrame{};
        steps.push_back("resumed after stop");
    }

protected:
    void LateUpdate() override {
        // Looking at the last step limits this to one entry, and only while Phases waits for the
        // end of the frame; the other routines leave no "next frame" behind.
        if (!steps.empty() && steps.back() == "next frame") {
            steps.push_back("late update");
        }
    }
};

class RoutineTest : public testing_support::TestProcess {
protected:
    void SetUp() override {
        TestProcess::SetUp();
        runner_ = &engine::GameObject::Create("Runner").AddComponent<Runner>();
    }
    Runner& Run() { return *runner_; }

private:
    // Not cleared when the game object is destroyed, so a test must not call Run() after that.
    Runner* runner_ = nullptr;
};

TEST_F(RoutineTest, ScaledWaitStallsAtTimeScaleZeroWhileRealtimeWaitRuns) {
    Run().StartRoutine(Run().WaitScaled(0.5));
    Run().StartRoutine(Run().WaitReal(0.5));
    engine::Time::SetTimeScale(0);
    Advance(2.0);
    EXPECT_THAT(Run().steps, ElementsAre("real"));

    engine::Time::SetTimeScale(1);
    // The 2 seconds at scale 0 counted for nothing, so the full 0.5 is still ahead: 0.45 falls
    // short, and another 0.1 makes 0.55.
    Advance(0.45);
    EXPECT_THAT(Run().steps, ElementsAre("real"));
    Advance(0.1);
    EXPECT_THAT(Run().steps, ElementsAre("real", "scaled"));
}

TEST_F(RoutineTest, ScaledWaitFollowsTimeScale) {
    engine::Time::SetTimeScale(0.5);
    Run().StartRoutine(Run().WaitScaled(0.5));
    // At scale 0.5 the wait takes 1 real second: 0.95 gives 0.475 of game time, and 1.05 gives
    // 0.525.
    Advance(0.95);
    EXPECT_TRUE(Run().steps.empty());
    Advance(0.1);
    EXPECT_THAT(Run().steps, ElementsAre("scaled"));
}

TEST_F(RoutineTest, RunsAtOnceThenResumesInFrameOrder) {
    Run().StartRoutine(Run().Phases());
    EXPECT_THAT(Run().steps, ElementsAre("started"));
    RunFrames(1);
    // Resumed after Update, before LateUpdate; end of frame comes after LateUpdate.
    EXPECT_THAT(Run().steps, ElementsAre("started", "next frame", "late update", "end of frame"));
}

TEST_F(RoutineTest, AwaitedRoutineResumesItsParent) {
    Run().StartRoutine(Run().Parent());
    Advance(0.2);
    EXPECT_THAT(Run().steps, ElementsAre("child", "parent"));
}

TEST_F(RoutineTest, StoppingARoutineStopsTheRoutineItAwaits) {
    engine::RoutineHandle parent = Run().StartRoutine(Run().Parent());
    RunFrames(1);
    // The parent is suspended inside Child here. If only the parent stopped, "child" would still
    // appear during the next 0.5 seconds.
    Run().StopRoutine(parent);
    Advance(0.5);
    EXPECT_TRUE(Run().steps.empty());
    EXPECT_EQ(Process().Routines().Count(), 0u);
}

TEST_F(RoutineTest, WaitUntilPollsEachFrame) {
    bool flag = false;
    Run().StartRoutine(Run().Until(&flag));
    RunFrames(3);
    EXPECT_TRUE(Run().steps.empty());
    flag = true;
    RunFrames(1);
    EXPECT_THAT(Run().steps, ElementsAre("until"));

    bool second = false;
    Run().StartRoutine(Run().UntilNamed(&second, std::string(64, 'x')));
    RunFrames(2);
    second = true;
    RunFrames(1);
    EXPECT_THAT(Run().steps, ElementsAre("until", std::string(64, 'x')));
}

TEST_F(RoutineTest, NeverResumesOnDestroyedOrDeactivatedOwner) {
    Run().StartRoutine(Run().Forever());
    RunFrames(2);
    EXPECT_EQ(Run().resumedAfterWait, 2);

    Run().GetGameObject().SetActive(false);
    RunFrames(2);
    Run().GetGameObject().SetActive(true);
    RunFrames(2);
    EXPECT_EQ(Run().resumedAfterWait, 2);  // deactivation stopped it for good

    Run().StartRoutine(Run().Forever());
    engine::Destroy(Run().GetGameObject());
    // Only the empty routine list can be checked now, because the runner and its counter went with
    // the object.
    RunFrames(3);
    EXPECT_EQ(Process().Routines().Count(), 0u);
}

TEST_F(RoutineTest, StopFromInsideEndsAtNextWait) {
    Run().StartRoutine(Run().StopsItself());
    RunFrames(2);
    EXPECT_TRUE(Run().steps.empty());
    EXPECT_EQ(Process().Routines().Count(), 0u);
}

TEST_F(RoutineTest, StopRoutineAndInvoke) {
    auto handle = Run().StartRoutine(Run().WaitScaled(0.1));
    int invoked = 0;
    Run().Invoke([&invoked] { ++invoked; }, 0.25);
    Run().StopRoutine(handle);
    // 0.2 is past the routine's 0.1 but short of the 0.25 delay, so nothing may have happened yet.
    // At 0.3 the call is due, which shows that stopping a routine leaves a pending Invoke alone.
    Advance(0.2);
    EXPECT_TRUE(Run().steps.empty());
    EXPECT_EQ(invoked, 0);
    Advance(0.1);
    EXPECT_EQ(invoked, 1);
}

}  // namespace
