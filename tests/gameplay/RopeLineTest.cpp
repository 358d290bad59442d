/*
 * Checks the points a thrown rope hands to its line renderer: a sagging run from the hand to a
 * knot on the loop, then one turn round the loop. The fixture places hand and loop and sets radius
 * and sag; a test moves or turns the loop, runs a frame and recomputes the expected geometry from
 * the transforms.
 */
#include "gameplay/RopeLine.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/GameObject.h"
#include "platform/render/LineRenderer.h"
#include "support/TestProcess.h"

namespace {

constexpr float kRadius = 1.4f;
constexpr float kSag = 0.1f;

// A thrown rope: the hand, the loop flown out ahead of it, and the line the rope draws.
class RopeLineTest : public testing_support::TestProcess {
protected:
    void SetUp() override {
        TestProcess::SetUp();
        hand_ = &engine::GameObject::Create("Hand");
        hand_->GetTransform().SetPosition({0, 2, 0});
        loop_ = &engine::GameObject::Create("Loop");
        loop_->GetTransform().SetPosition({0, 1, 8});
        engine::GameObject& thrown = engine::GameObject::Create("ThrowRope");
        line_ = &thrown.AddComponent<engine::LineRenderer>();
        auto& rope = thrown.AddComponent<lasso::RopeLine>();
        rope.hand = *hand_;
        rope.loop = *loop_;
        rope.loopRadius = kRadius;
        rope.sag = kSag;
    }

    engine::GameObject* hand_ = nullptr;
    engine::GameObject* loop_ = nullptr;
    engine::LineRenderer* line_ = nullptr;
};

TEST_F(RopeLineTest, TheRopeRunsFromTheHandSaggingToTheKnotThenOnceRoundTheLoop) {
    // The tilt separates the loop's own up from the world's, so a knot placed straight below the
    // centre would fail.
    loop_->GetTransform().SetRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1)));
    RunFrames(1);
    const std::vector<glm::vec3>& points = line_->points;
    ASSERT_GE(points.size(), 10u);
    const glm::vec3 hand = hand_->GetTransform().Position();
    const glm::vec3 centre = loop_->GetTransform().Position();
    const glm::vec3 knot = centre - loop_->GetTransform().Up() * kRadius;
    EXPECT_EQ(points.front(), hand);
    EXPECT_NEAR(glm::distance(points.back(), knot), 0.0f, 1e-4f);

    const auto atKnot = std::ranges::find_if(
        points, [&](const glm::vec3& p) { return glm::distance(p, knot) < 1e-4f; });
    ASSERT_NE(atKnot, points.end());
    // The last point is at the knot too, so the first match has to come earlier or there would be
    // no turn to check.
    ASSERT_NE(atKnot, points.end() - 1);
    // Between hand and knot the rope hangs below the straight line, most in the middle.
    const float span = glm::distance(hand, knot);
    float lowest = 0;
    for (auto p = points.begin() + 1; p != atKnot; ++p) {
        // Projects the point onto the hand-knot line: t is 0 at the hand and 1 at the knot.
        const float t = glm::dot(*p - hand, knot - hand) / (span * span);
        const glm::vec3 straight = hand + (knot - hand) * t;
        EXPECT_LT(p->y, straight.y);
        lowest = std::max(lowest, straight.y - p->y);
    }
    // The span is about 8.3, so the deepest drop should be near 0.83, give or take a tenth of
    // that.
    EXPECT_NEAR(lowest, kSag * span, kSag * span * 0.1f);
    // Round the loop: in its plane, on its circle, all the way round.
    float farthest = 0;
    for (auto p = atKnot; p != points.end(); ++p) {
        EXPECT_NEAR(glm::distance(*p, centre), kRadius, 1e-4f);
        EXPECT_NEAR(glm::dot(*p - centre, loop_->GetTransform().Forward()), 0.0f, 1e-4f);
        farthest = std::max(farthest, glm::distance(*p, knot));
    }
    // The point opposite the knot is a diameter away, 2.8 here. The slack allows for points that
    // do not land exactly there.
    EXPECT_NEAR(farthest, 2 * kRadius, 0.05f);
}

TEST_F(RopeLineTest, ThePointsFollowTheLoopEachFrame) {
    RunFrames(1);
    loop_->GetTransform().SetPosition({3, 1, 5});
    RunFrames(1);
    // The loop is not turned here, so its knot lies straight below the centre, at y = 1 - 1.4 =
    // -0.4.
    EXPECT_NEAR(glm::distance(line_->points.back(), glm::vec3(3, 1 - kRadius, 5)), 0.0f, 1e-4f);
    EXPECT_EQ(line_->points.front(), hand_->GetTransform().Position());
}

}  // namespace
