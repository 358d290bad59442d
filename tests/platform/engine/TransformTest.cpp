/*
 * Checks how local positions, rotations and scales combine into world values along a chain of
 * parents, and that world values follow when an ancestor moves or the parent changes. The tests
 * build small hierarchies, set local values and compare the world results with numbers worked out
 * by hand.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/GameObject.h"
#include "support/TestProcess.h"

namespace {

using TransformTest = testing_support::TestProcess;

// Compares with a tolerance because rotations go through float sines and cosines, which rarely
// give exact zeros and ones.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

glm::quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}

TEST_F(TransformTest, GrandparentScaleReachesTheGrandchild) {
    auto& grandparent = engine::GameObject::Create("Grandparent");
    grandparent.GetTransform().SetLocalScale(glm::vec3(2.0f));
    auto& child = grandparent.CreateChild("Parent").CreateChild("Child");
    // The object in between keeps its default scale, so the factor comes from two levels up: 1 * 2
    // = 2.
    child.GetTransform().SetLocalPosition({1, 0, 0});
    ExpectNear(child.GetTransform().Position(), {2, 0, 0});
    ExpectNear(child.GetTransform().LossyScale(), {2, 2, 2});
}

TEST_F(TransformTest, ThreeLevelsComposeRotationScaleAndPosition) {
    auto& a = engine::GameObject::Create("A");
    a.GetTransform().SetLocalPosition({10, 0, 0});
    a.GetTransform().SetLocalRotation(Yaw(90));  // +z turns to +x
    auto& b = a.CreateChild("B");
    b.GetTransform().SetLocalScale(glm::vec3(3.0f));
    b.GetTransform().SetLocalPosition({0, 0, 1});
    auto& c = b.CreateChild("C");
    c.GetTransform().SetLocalRotation(Yaw(90));
    c.GetTransform().SetLocalPosition({0, 1, 1});

    engine::Transform& t = c.GetTransform();
    // B sits at A's forward (+x) 1 unit; C at B + 3·(A's rotation · (0,1,1)) = (11,0,0) + (3,3,0).
    ExpectNear(b.GetTransform().Position(), {11, 0, 0});
    ExpectNear(t.Position(), {14, 3, 0});
    ExpectNear(t.Forward(), {0, 0, -1});  // two quarter turns
    ExpectNear(t.Right(), {-1, 0, 0});
    ExpectNear(t.Up(), {0, 1, 0});
    // C has turned 180 degrees in the world and inherits scale 3, so (0,0,1) becomes (0,0,-3)
    // before (14,3,0) is added. The inverse call must undo just that.
    ExpectNear(t.TransformPoint({0, 0, 1}), {14, 3, -3});
    ExpectNear(t.InverseTransformPoint({14, 3, -3}), {0, 0, 1});

    // Moving the root moves the cached world pose of every descendant.
    a.GetTransform().SetLocalPosition({0, 0, 0});
    ExpectNear(t.Position(), {4, 3, 0});
    // Setting a world position has to be turned back into a local one through B's scale and A's
    // rotation.
    t.SetPosition({1, 2, 3});
    ExpectNear(t.Position(), {1, 2, 3});
    t.SetRotation(Yaw(0));
    ExpectNear(t.Forward(), {0, 0, 1});
}

TEST_F(TransformTest, LookAtTurnsForwardTowardsTheTarget) {
    auto& parent = engine::GameObject::Create("Parent");
    // With a turned parent, a LookAt that wrote its result as a local rotation would end up 45
    // degrees off.
    parent.GetTransform().SetLocalRotation(Yaw(45));
    auto& eye = parent.CreateChild("Eye");
    eye.GetTransform().SetPosition({0, 0, 0});
    eye.GetTransform().LookAt({5, 0, 0});
    ExpectNear(eye.GetTransform().Forward(), {1, 0, 0});
    ExpectNear(eye.GetTransform().Up(), {0, 1, 0});
    eye.GetTransform().LookAt({0, 7, 0});  // straight up: still a valid rotation
    // Up isn't checked here, since it can't stay +y when forward points that way.
    ExpectNear(eye.GetTransform().Forward(), {0, 1, 0});
}

TEST_F(TransformTest, ReparentingRefreshesTheCachedPose) {
    auto& left = engine::GameObject::Create("Left");
    left.GetTransform().SetLocalPosition({-5, 0, 0});
    auto& right = engine::GameObject::Create("Right");
    right.GetTransform().SetLocalPosition({5, 0, 0});
    auto& item = left.CreateChild("Item");
    item.GetTransform().SetLocalPosition({1, 0, 0});
    ExpectNear(item.GetTransform().Position(), {-4, 0, 0});
    item.SetParent(&right, false);
    ExpectNear(item.GetTransform().Position(), {6, 0, 0});
    // By default the world position is kept and the local one recomputed: 6 - (-5) = 11. The call
    // above passed false and kept the local 1 instead, giving 5 + 1 = 6.
    item.SetParent(&left);
    ExpectNear(item.GetTransform().Position(), {6, 0, 0});
    ExpectNear(item.GetTransform().LocalPosition(), {11, 0, 0});
}

}  // namespace
