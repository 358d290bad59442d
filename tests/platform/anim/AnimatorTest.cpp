/*
 * Checks the animator by running frames of a test process and looking at its state, its clip time
 * and the events it sends. Events arrive as messages on the animator's own object, where a
 * recording component notes when each came in. Triggers and parameters take effect when the next
 * frame runs, so the tests set them first, run a frame and only then look. The last test samples a
 * position track directly and needs no process.
 */
#include "platform/anim/Animator.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "support/TestProcess.h"

namespace {

using engine::AnimationClip;
using engine::AnimatorCondition;

// Records the calls of its named handlers with the animator's clip time and the real time.
class EventLog : public engine::Component {
public:
    struct Call {
        std::string name;
        double clipTime;
        double realTime;
    };

    // Can be called at any time before the event is due. The call is recorded before `also` runs,
    // so the noted clip time is still that of the old state when `also` switches to another one.
    // The object must carry an Animator, since its clip time is read without a check.
    void Listen(const std::string& name, std::function<void()> also = {}) {
        HandleMessage(name, [this, name, also](const engine::MessageArg&) {
            calls.push_back({name, GetComponent<engine::Animator>()->StateTime(),
                             engine::Time::unscaledTime()});
            if (also) {
                also();
            }
        });
    }
    int Count(const std::string& name) const {
        return static_cast<int>(std::ranges::count(calls, name, &Call::name));
    }

    std::vector<Call> calls;
};

// The real time of one frame; the expected times and tolerances below are built on it.
constexpr double kFrame = 1.0 / 60.0;
const glm::vec3 kHand{0.3f, 1.5f, 0.4f};
// Differs from kHand only in z, by 8 m, so the flight can be checked along one axis while x and y
// must stay put.
const glm::vec3 kOut{0.3f, 1.5f, 8.4f};

// A rider that throws: "Throw" plays a 1.2 s clip with "ropeOut" half-way and "throwEnd" at its
// end, flying the loop out 8 m and back, then returns to "Idle".
class AnimatorTest : public testing_support::TestProcess {
protected:
    void SetUp() override {
        TestProcess::SetUp();
        rider_ = &engine::GameObject::Create("Rider");
        loop_ = &rider_->CreateChild("Rope").CreateChild("Loop");
        animator_ = &rider_->AddComponent<engine::Animator>();
        log_ = &rider_->AddComponent<EventLog>();
        log_->Listen("ropeOut");
        log_->Listen("throwEnd");
        // The first state added is the one the animator starts in and returns to when a clip
        // without a loop ends.
        animator_->AddState("Idle");
        // The events are listed with the later one first on purpose: they must fire by time, not
        // in the order given.
        AnimationClip throwClip{
            .length = 1.2,
            .events = {{1.2, "throwEnd", {}}, {0.6, "ropeOut", {}}},
            .tracks = {{"Rope/Loop", {{0.0, kHand}, {0.6, kOut}, {1.2, kHand}}}}};
        animator_->AddState("Throw", throwClip);
        animator_->AddTransition("Throw", "Throw");
        RunFrames(1);  // the first frame of a process has no elapsed time
    }

    engine::GameObject* rider_ = nullptr;
    engine::GameObject* loop_ = nullptr;
    engine::Animator* animator_ = nullptr;
    EventLog* log_ = nullptr;
};

TEST_F(AnimatorTest, EachEventFiresOnceAtItsTimeAtAnyTimeScale) {
    for (double timeScale : {1.0, 0.01}) {
        SCOPED_TRACE(timeScale);
        // Both passes use the same log, so the calls of the first must go before those of the
        // second are counted.
        log_->calls.clear();
        engine::Time::SetTimeScale(timeScale);
        RunFrames(1);  // a frame's step takes the scale set before it
        const double step = kFrame * timeScale;
        const double thrown = engine::Time::unscaledTime();

        animator_->SetTrigger("Throw");
        RunFrames(1);
        EXPECT_EQ(animator_->CurrentState(), "Throw");
        // Taking the transition uses up the trigger; otherwise the clip would start again on the
        // next frame.
        EXPECT_FALSE(animator_->IsTriggerSet("Throw"));
        // The wait is in real time: 1.3 seconds of clip take 130 seconds at a scale of 0.01.
        Advance(1.3 / timeScale);

        ASSERT_EQ(log_->calls.size(), 2u);
        EXPECT_EQ(log_->calls[0].name, "ropeOut");
        // An event fires on the first frame at or past its time, so the clip time seen by the
        // handler is less than one scaled step late. The small allowance covers rounding.
        EXPECT_GE(log_->calls[0].clipTime, 0.6 - 1e-9);
        EXPECT_LT(log_->calls[0].clipTime, 0.6 + step);
        EXPECT_EQ(log_->calls[1].name, "throwEnd");
        EXPECT_GE(log_->calls[1].clipTime, 1.2 - 1e-9);
        EXPECT_LT(log_->calls[1].clipTime, 1.2 + step);
        // The clip runs on game time: 1.2 s of it take 1.2 / scale seconds.
        EXPECT_NEAR(log_->calls[1].realTime - thrown, 1.2 / timeScale, kFrame + 1e-9);
        EXPECT_EQ(animator_->CurrentState(), "Idle");
        // Waits well past another clip length to show that the return to Idle sends no event
        // again.
        Advance(2.0 / timeScale);
        EXPECT_EQ(log_->calls.size(), 2u);
    }
}

TEST_F(AnimatorTest, TheTrackFliesTheLoopOutAndBack) {
    animator_->SetTrigger("Throw");
    RunFrames(1);
    const engine::Transform& loop = loop_->GetTransform();
    double farthest = 0;
    for (int frame = 0; animator_->CurrentState() == "Throw"; ++frame) {
        // Keeps the loop from running forever if the state never ends. The clip needs about 72
        // frames.
        ASSERT_LT(frame, 100);
        const double t = animator_->StateTime();
        // Straight lines out and back: z is 4.4 at 0.3 s, 8.4 at 0.6 s and 4.4 again at 0.9 s.
        const double expected = t <= 0.6 ? kHand.z + 8.0 * t / 0.6 : kOut.z - 8.0 * (t - 0.6) / 0.6;
        EXPECT_NEAR(loop.LocalPosition().z, expected, 1e-4) << t;
        farthest = std::max<double>(farthest, loop.LocalPosition().z);
        RunFrames(1);
    }
    // A frame need not land exactly on the turning point, so the farthest sample may fall short by
    // one frame's flight, about 0.22 m.
    EXPECT_NEAR(farthest, kOut.z, 8.0 * kFrame / 0.6);
    EXPECT_NEAR(loop.LocalPosition().x, kHand.x, 1e-5);
    EXPECT_NEAR(loop.LocalPosition().y, kHand.y, 1e-5);
    EXPECT_NEAR(loop.LocalPosition().z, kHand.z, 1e-5);  // back in the hand at the clip's end
}

TEST_F(AnimatorTest, ATriggerDuringTheClipPlaysItAgainFromTheStart) {
    animator_->SetTrigger("Throw");
    // Stops between the two events: ropeOut at 0.6 s has fired, throwEnd at 1.2 s has not.
    Advance(0.9);
    animator_->SetTrigger("Throw");
    RunFrames(1);
    // The frame that takes the trigger also moves the new clip on by its step, so the time is one
    // frame and not zero.
    EXPECT_NEAR(animator_->StateTime(), kFrame, 1e-9);
    Advance(1.25);
    // The interrupted throw gives one ropeOut and no throwEnd, the complete second throw gives one
    // of each.
    EXPECT_EQ(log_->Count("ropeOut"), 2);
    EXPECT_EQ(log_->Count("throwEnd"), 1);
}

TEST_F(AnimatorTest, AHandlerThatChangesTheStateEndsTheOldClipsEvents) {
    log_->Listen("cut", [this] { animator_->Play("Idle"); });
    log_->Listen("afterCut");
    animator_->AddState("Cut",
                        {.length = 1.0, .events = {{0.5, "cut", {}}, {0.5, "afterCut", {}}}});
    animator_->Play("Cut");
    Advance(1.5);
    EXPECT_EQ(log_->Count("cut"), 1);
    EXPECT_EQ(log_->Count("afterCut"), 0);
    EXPECT_EQ(animator_->CurrentState(), "Idle");
}

TEST_F(AnimatorTest, ALoopingClipRepeatsItsEventsEachPass) {
    log_->Listen("stepStart");
    log_->Listen("stepMiddle");
    animator_->AddState(
        "Walk",
        {.length = 1.0, .loop = true, .events = {{0.0, "stepStart", {}}, {0.5, "stepMiddle", {}}}});
    animator_->Play("Walk");
    Advance(3.05);  // passes start at 0, 1, 2 and 3 s
    // The event at 0.0 fires on entry and on each new pass, four times in all. The one at 0.5
    // fires in the three full passes only, as the fourth has just reached 0.05 s.
    EXPECT_EQ(log_->Count("stepStart"), 4);
    EXPECT_EQ(log_->Count("stepMiddle"), 3);
    EXPECT_EQ(animator_->StateLoops(), 3);
    EXPECT_EQ(animator_->CurrentState(), "Walk");
    EXPECT_NEAR(animator_->StateTime(), 0.05, 1e-6);
}

TEST_F(AnimatorTest, ParametersChooseTheTransitions) {
    auto& animal = engine::GameObject::Create("Cow");
    auto& animator = animal.AddComponent<engine::Animator>();
    animator.AddState("Walk", {.length = 1.0, .loop = true});
    animator.AddState("Run", {.length = 0.5, .loop = true});
    animator.AddState("Attack", {.length = 0.8});
    animator.AddState("Graze");
    animator.AddState("Down");
    animator.AddTransition({"Walk", "Run", {AnimatorCondition::Greater("Speed", 3.0f)}});
    animator.AddTransition({"Run", "Walk", {AnimatorCondition::Less("Speed", 3.0f)}});
    // An empty source name stands for any state.
    animator.AddTransition({"", "Attack", {AnimatorCondition::Trigger("Attack")}});
    animator.AddTransition(
        {"Walk",
         "Graze",
         {AnimatorCondition::Equals("Mood", 2), AnimatorCondition::IfNot("Caught")}});
    animator.AddTransition({"Graze", "Walk", {AnimatorCondition::NotEqual("Mood", 2)}});
    animator.AddTransition({"", "Down", {AnimatorCondition::If("Caught")}});

    // One row of the script: do `act`, run `frames` frames, then expect `state`. Rows build on
    // each other, as parameters and state carry over, so a row cannot be moved or removed alone.
    // For example, the speed of 5 set during the attack is what makes the animal run after it: the
    // 0.8 s clip lasts 48 frames, ends in Walk, and Walk leads on to Run. Graze can be reached
    // only from Walk, so its row gets two frames to come from Run.
    struct Step {
        const char* what;
        std::function<void()> act;
        int frames;
        const char* state;
    };
    const std::vector<Step> steps{
        {"starts in the first state", [] {}, 1, "Walk"},
        {"slow stays", [&] { animator.SetFloat("Speed", 2.0f); }, 1, "Walk"},
        {"fast runs", [&] { animator.SetFloat("Speed", 5.0f); }, 1, "Run"},
        {"running goes on", [] {}, 40, "Run"},
        {"slow walks", [&] { animator.SetFloat("Speed", 1.0f); }, 1, "Walk"},
        {"the trigger attacks", [&] { animator.SetTrigger("Attack"); }, 1, "Attack"},
        {"speed does not leave the attack", [&] { animator.SetFloat("Speed", 5.0f); }, 10,
         "Attack"},
        {"the attack ends in the default state, then runs", [] {}, 48, "Run"},
        {"an int equal to the threshold",
         [&] {
             animator.SetFloat("Speed", 0.0f);
             animator.SetInteger("Mood", 2);
         },
         2, "Graze"},
        {"another int leaves", [&] { animator.SetInteger("Mood", 1); }, 1, "Walk"},
        {"a bool from any state", [&] { animator.SetBool("Caught", true); }, 1, "Down"},
        {"no transition back to itself without a trigger", [] {}, 5, "Down"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        RunFrames(step.frames);
        EXPECT_EQ(animator.CurrentState(), step.state);
    }
    EXPECT_FALSE(animator.IsTriggerSet("Attack"));
    EXPECT_NEAR(animator.StateTime(), 0.0, 1e-9);  // "Down" has no clip
    EXPECT_TRUE(animator.GetBool("Caught"));
    EXPECT_EQ(animator.GetInteger("Mood"), 1);
    // An integer parameter can also be read as a float, and a name never set reads as false.
    EXPECT_FLOAT_EQ(animator.GetFloat("Mood"), 1.0f);
    EXPECT_FALSE(animator.GetBool("Unset"));
}

// The condition holds on every frame. If it restarted the state each time, the clip time would
// never get beyond a frame; instead it reaches 0.5 s after 30 frames.
TEST_F(AnimatorTest, ARunningStateIsNotRestartedByItsOwnConditions) {
    auto& animator = engine::GameObject::Create("Horse").AddComponent<engine::Animator>();
    animator.AddState("Walk", {.length = 10.0, .loop = true});
    animator.AddTransition({"", "Walk", {AnimatorCondition::Greater("Speed", 0.0f)}});
    animator.SetFloat("Speed", 1.0f);
    RunFrames(30);
    EXPECT_NEAR(animator.StateTime(), 30 * kFrame, 1e-9);
}

TEST(PositionTrackTest, SamplesHoldOutsideTheKeysAndBlendBetween) {
    const engine::PositionTrack track{"", {{1.0, {0, 0, 0}}, {2.0, {4, 0, 0}}, {4.0, {4, 2, 0}}}};
    struct Case {
        double time;
        glm::vec3 expected;
    };
    // Covers times before, on, between and after the keys. At 1.25 a quarter of the way from x 0
    // to 4 gives 1, and at 3.0 half the way from y 0 to 2 gives 1. Outside the keys the nearest
    // one holds.
    for (const Case& c : std::vector<Case>{{0.0, {0, 0, 0}},
                                           {1.0, {0, 0, 0}},
                                           {1.25, {1, 0, 0}},
                                           {2.0, {4, 0, 0}},
                                           {3.0, {4, 1, 0}},
                                           {9.0, {4, 2, 0}}}) {
        SCOPED_TRACE(c.time);
        const glm::vec3 sampled = track.Sample(c.time);
        EXPECT_FLOAT_EQ(sampled.x, c.expected.x);
        EXPECT_FLOAT_EQ(sampled.y, c.expected.y);
        EXPECT_FLOAT_EQ(sampled.z, c.expected.z);
    }
    // A track without keys gives the origin.
    EXPECT_EQ(engine::PositionTrack{}.Sample(1.0), glm::vec3(0.0f));
}

}  // namespace
