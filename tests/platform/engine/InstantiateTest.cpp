/*
 * Checks that instantiating a registered template puts the new object at a given world place, with
 * or without a parent, and that an unknown path yields null and one logged error. The crate
 * template has a child lid, so the test can also see whether rotation and scale reach the
 * children.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "support/TestProcess.h"

namespace {

using InstantiateTest = testing_support::TestProcess;

// Compares by component with a small tolerance, since positions that pass through rotations and a
// parent's transform pick up float rounding.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

glm::quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}

// A crate with a lid 1 m above its origin.
void RegisterCrate() {
    engine::Resources::RegisterTemplate("Props/Crate", []() -> engine::GameObject& {
        auto& crate = engine::GameObject::Create("Crate");
        crate.CreateChild("Lid").GetTransform().SetLocalPosition({0, 1, 0});
        crate.GetTransform().SetLocalPosition(
            {50, 50, 50});  // the template's own place is replaced
        return crate;
    });
}

TEST_F(InstantiateTest, PlacesTheTemplateAtAWorldPositionAndRotationUnderItsParent) {
    RegisterCrate();
    auto& barn = engine::GameObject::Create("Barn");
    barn.GetTransform().SetLocalPosition({10, 0, 0});
    barn.GetTransform().SetLocalRotation(Yaw(90));
    barn.GetTransform().SetLocalScale(glm::vec3(2.0f));

    // The barn is moved, turned and scaled, so a position mistaken for a local one would show. For
    // the crate to stand at (1, 2, 3) under it, its local position must be (-1.5, 1, -4.5):
    // doubled, turned by 90 degrees and shifted by 10 along x.
    for (engine::GameObject* parent : {static_cast<engine::GameObject*>(nullptr), &barn}) {
        SCOPED_TRACE(parent ? "under the barn" : "a root");
        const glm::vec3 position{1, 2, 3};
        const glm::quat rotation = glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0));
        engine::GameObject* crate =
            engine::Resources::Instantiate("Props/Crate", position, rotation, parent);
        ASSERT_NE(crate, nullptr);
        EXPECT_EQ(crate->Parent(), parent);
        ExpectNear(crate->GetTransform().Position(), position);
        ExpectNear(crate->GetTransform().Forward(), rotation * glm::vec3(0, 0, 1));
        // The crate keeps its own scale and inherits the barn's, so the lid sits 2 m from the
        // origin under the barn and 1 m as a root, along the crate's tilted up axis.
        const float scale = parent ? 2.0f : 1.0f;
        ExpectNear(crate->Find("Lid")->GetTransform().Position(),
                   position + rotation * glm::vec3(0, scale, 0));
    }
}

TEST_F(InstantiateTest, AnUnknownTemplateIsAnErrorLineAndNoObject) {
    EXPECT_EQ(engine::Resources::Instantiate("Props/Missing", {1, 2, 3}, Yaw(0)), nullptr);
    EXPECT_EQ(Captured().Count("No template registered at \"Props/Missing\""), 1u);
}

}  // namespace
