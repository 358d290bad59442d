/*
 * Checks ray and overlap queries against a small fixed scene that is rebuilt for each test. The
 * ray suite compares the nearest hit, its distance, normal and point with worked values, and the
 * overlap suite compares the names of the colliders found, in creation order. Both vary the layer
 * mask and whether triggers count. A separate test moves and disables a collider without running a
 * step, to show that queries use the current state. Changing a position or size in the scene
 * shifts the expected numbers in both suites.
 */
#include "platform/physics/Physics.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestProcess.h"

namespace {

using engine::GameObject;
using engine::Physics;
using engine::QueryTriggers;
using Names = std::vector<std::string>;

constexpr int kFenceLayer = 2;
// A mask holds one bit per layer. Clearing bit 2 hides the fence and leaves the other layers
// visible.
constexpr uint32_t kAllButFences = engine::kAllLayers & ~(1u << kFenceLayer);

// A small paddock: ground with its top at y = 0, a fence across z = 5, a rock at z = 10 and a
// trigger sphere at z = 2, all at the height of a rider's eyes (y = 1) but the ground.
class PhysicsTest : public testing_support::TestProcess {
protected:
    // The order of creation, Ground, Fence, Rock, Gate, is the order the overlap cases expect.
    // Along z at eye height the gate spans 1.5 to 2.5, the fence 4.8 to 5.2 and the rock 9.5 to
    // 10.5; the distances in the cases follow from these.
    void SetUp() override {
        TestProcess::SetUp();
        Box("Ground", {0, -0.1f, 0}, {100, 0.2f, 100});
        Box("Fence", {0, 1, 5}, {4, 2, 0.4f}).SetLayer(kFenceLayer);
        Box("Rock", {0, 1, 10}, {1, 1, 1});
        auto& gate = GameObject::Create("Gate");
        gate.GetTransform().SetPosition({0, 1, 2});
        gate.AddComponent<engine::SphereCollider>(0.5f).SetTrigger(true);
    }

    // The size is given as full edge lengths: a height of 0.2 centred at -0.1 puts the ground's
    // top at 0. The collider is returned so that the caller can set its layer.
    engine::BoxCollider& Box(const std::string& name, const glm::vec3& position,
                             const glm::vec3& size) {
        auto& object = GameObject::Create(name);
        object.GetTransform().SetPosition(position);
        return object.AddComponent<engine::BoxCollider>(size);
    }
};

// Compares each component on its own, so a failure shows which axis is off.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

// When hit is nullptr, distance and normal are not read and the cases fill them with zeros.
struct RayCase {
    const char* name;
    glm::vec3 origin;
    glm::vec3 direction;
    float maxDistance;
    uint32_t layerMask;
    QueryTriggers triggers;
    const char* hit;  // nullptr: nothing
    float distance;
    glm::vec3 normal;
};
void PrintTo(const RayCase& c, std::ostream* out) {
    *out << c.name;
}

class RaycastTest : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};

// The direction need not have unit length. FenceBeforeRock passes (0, 0, 3) and still expects 4.8,
// a distance in world units, not 1.6 multiples of the vector. That is why the expected point is
// built from the normalized direction.
TEST_P(RaycastTest, ReportsTheNearestColliderItMaySee) {
    const RayCase& c = GetParam();
    engine::RaycastHit hit;
    bool found =
        Physics::Raycast(c.origin, c.direction, hit, c.maxDistance, c.layerMask, c.triggers);
    ASSERT_EQ(found, c.hit != nullptr);
    // A miss ends the test here, since the hit's fields have no expected values then.
    if (!found) {
        return;
    }
    EXPECT_EQ(hit.collider->Name(), c.hit);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    ExpectNear(hit.normal, c.normal);
    ExpectNear(hit.point, c.origin + glm::normalize(c.direction) * c.distance);
}

// Infinity sets no limit on the ray's length.
constexpr float kFar = std::numeric_limits<float>::infinity();

// TriggerWhenAsked stops at the gate, 2 - 0.5 = 1.5; the rays that ignore triggers pass through
// it. MaskedFence goes on to the rock at 9.5. FromBehindTheFence starts at z = 7 and meets the far
// face at 5.2, so the distance is 1.8 and the normal points back along +z. ShortOfTheFence stops
// at 4.0, before the face at 4.8. NoDirection has a zero vector, which cannot be normalized, and
// must report no hit.
INSTANTIATE_TEST_SUITE_P(Cases, RaycastTest,
                         ::testing::Values(RayCase{"FenceBeforeRock",
                                                   {0, 1, 0},
                                                   {0, 0, 3},
                                                   kFar,
                                                   engine::kAllLayers,
                                                   QueryTriggers::Ignore,
                                                   "Fence",
                                                   4.8f,
                                                   {0, 0, -1}},
                                           RayCase{"TriggerWhenAsked",
                                                   {0, 1, 0},
                                                   {0, 0, 1},
                                                   kFar,
                                                   engine::kAllLayers,
                                                   QueryTriggers::Collide,
                                                   "Gate",
                                                   1.5f,
                                                   {0, 0, -1}},
                                           RayCase{"MaskedFence",
                                                   {0, 1, 0},
                                                   {0, 0, 1},
                                                   kFar,
                                                   kAllButFences,
                                                   QueryTriggers::Ignore,
                                                   "Rock",
                                                   9.5f,
                                                   {0, 0, -1}},
                                           RayCase{"Ground",
                                                   {3, 5, 3},
                                                   {0, -1, 0},
                                                   100.0f,
                                                   engine::kAllLayers,
                                                   QueryTriggers::Ignore,
                                                   "Ground",
                                                   5.0f,
                                                   {0, 1, 0}},
                                           RayCase{"FromBehindTheFence",
                                                   {0, 1, 7},
                                                   {0, 0, -1},
                                                   kFar,
                                                   engine::kAllLayers,
                                                   QueryTriggers::Ignore,
                                                   "Fence",
                                                   1.8f,
                                                   {0, 0, 1}},
                                           RayCase{"ShortOfTheFence",
                                                   {0, 1, 0},
                                                   {0, 0, 1},
                                                   4.0f,
                                                   engine::kAllLayers,
                                                   QueryTriggers::Ignore,
                                                   nullptr,
                                                   0,
                                                   {}},
                                           RayCase{"UpIntoTheSky",
                                                   {0, 1, 0},
                                                   {0, 1, 0},
                                                   kFar,
                                                   engine::kAllLayers,
                                                   QueryTriggers::Collide,
                                                   nullptr,
                                                   0,
                                                   {}},
                                           RayCase{"NoDirection",
                                                   {0, 1, 0},
                                                   {0, 0, 0},
                                                   kFar,
                                                   engine::kAllLayers,
                                                   QueryTriggers::Collide,
                                                   nullptr,
                                                   0,
                                                   {}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(PhysicsTest, QueriesSeeCollidersWhereTheyAreNow) {
    auto* fence = engine::FindObject("Fence");
    fence->GetTransform().SetPosition({0, 1, 7});  // no fixed step runs in between
    engine::RaycastHit hit;
    // The call leaves out mask and triggers, and the gate at 1.5 is not reported, so the defaults
    // skip triggers. The moved fence has its near face at 7 - 0.2 = 6.8.
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->Name(), "Fence");
    EXPECT_NEAR(hit.distance, 6.8f, 1e-3f);

    // Disabling must count at once too: the next ray, still without a step in between, passes on
    // to the rock.
    fence->GetComponent<engine::Collider>()->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->Name(), "Rock");
}

// The query is stored as a function because the cases are made before any scene exists. It runs in
// the test body, after SetUp has placed the colliders.
struct OverlapCase {
    const char* name;
    std::function<std::vector<engine::Collider*>()> query;
    Names expected;  // in the order the colliders were made
};
void PrintTo(const OverlapCase& c, std::ostream* out) {
    *out << c.name;
}

class OverlapTest : public PhysicsTest, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(OverlapTest, FindsEveryColliderTheShapeOverlaps) {
    Names names;
    for (engine::Collider* collider : GetParam().query()) {
        names.push_back(collider->Name());
    }
    // Comparing whole lists checks the order as well, and catches a collider that is reported
    // twice.
    EXPECT_EQ(names, GetParam().expected);
}

glm::quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OverlapTest,
    ::testing::Values(OverlapCase{"SphereNearTheFence",
                                  [] {
                                      // The sphere reaches z = 5.0, past the fence's face at 4.8,
                                      // while its lowest point at y = 0.5 stays clear of the
                                      // ground.
                                      return Physics::OverlapSphere({0, 1, 4.5f}, 0.5f);
                                  },
                                  {"Fence"}},
                      OverlapCase{"SphereReachingGroundAndFence",
                                  [] {
                                      // The ground is 1 below the centre and the fence 2.8 ahead,
                                      // both within 3; the rock is 7.5 away. The gate surrounds
                                      // the centre but is a trigger, which the default leaves out.
                                      return Physics::OverlapSphere({0, 1, 2}, 3.0f);
                                  },
                                  {"Ground", "Fence"}},
                      OverlapCase{"SphereWithTriggers",
                                  [] {
                                      // The same sphere with triggers included: the gate is the
                                      // nearest of the three, yet comes last because it was
                                      // created last.
                                      return Physics::OverlapSphere({0, 1, 2}, 3.0f,
                                                                    engine::kAllLayers,
                                                                    QueryTriggers::Collide);
                                  },
                                  {"Ground", "Fence", "Gate"}},
                      OverlapCase{"SphereMaskingFences",
                                  [] {
                                      // The fence is still within reach here, and only the mask
                                      // removes it.
                                      return Physics::OverlapSphere({0, 1, 2}, 3.0f, kAllButFences);
                                  },
                                  {"Ground"}},
                      OverlapCase{"SphereInTheAir",
                                  [] {
                                      // The sphere covers z from 6.5 to 7.5, between fence and
                                      // rock, and ends 0.5 above the ground, so the list is empty.
                                      return Physics::OverlapSphere({0, 1, 7}, 0.5f);
                                  },
                                  {}},
                      OverlapCase{"BoxAlongTheLane",
                                  [] {
                                      // The box is given by half extents, unlike the sizes in the
                                      // scene: 3 along z covers 5 to 11, which takes in both fence
                                      // and rock. As a full length it would cover 6.5 to 9.5 and
                                      // miss the fence.
                                      return Physics::OverlapBox({0, 1, 8}, {0.5f, 0.5f, 3});
                                  },
                                  {"Fence", "Rock"}},
                      OverlapCase{
                          "BoxTurnedAcrossTheLane",
                          [] {
                              // A quarter turn swaps the box's reach in x and z. It now covers z
                              // from 7.5 to 8.5 only, in the gap between the fence and the rock.
                              return Physics::OverlapBox({0, 1, 8}, {0.5f, 0.5f, 3}, Yaw(90));
                          },
                          {}}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
