/*
 * Checks how AdWeave::Instance settles on one mediation object: it creates a persistent one when
 * none exists, adopts one already in the scene, and keeps the first when another appears.
 */
#include <gtest/gtest.h>

#include "mediation/AdWeave.h"
#include "platform/engine/GameObject.h"
#include "support/TestProcess.h"

using quillon::adweave::AdWeave;

namespace {

class AdWeaveTest : public testing_support::TestProcess {};

TEST_F(AdWeaveTest, InstanceFindsOrCreatesTheOneSurvivingMediationObject) {
    AdWeave* created = AdWeave::Instance();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->Name(), "AdWeave");
    EXPECT_TRUE(Captured().Contains("[ADWEAVE] Created new AdWeave singleton instance."));
    EXPECT_EQ(&created->GetGameObject().GetScene(), &Process().Scenes().PersistentScene());
    EXPECT_EQ(AdWeave::Instance(), created);

    // A later mediation component removes its own object; the first one wins.
    auto& later = engine::GameObject::Create("Another");
    later.AddComponent<AdWeave>();
    // The extra component's object is looked up after a frame has passed, which gives its removal
    // time to take effect.
    RunFrames(1);
    EXPECT_EQ(engine::FindObject("Another"), nullptr);
    EXPECT_EQ(AdWeave::Instance(), created);
    EXPECT_FALSE(created->IsAWAvailable());
}

TEST_F(AdWeaveTest, InstanceAdoptsAMediationObjectAlreadyInTheScene) {
    auto& existing = engine::GameObject::Create("Ads").AddComponent<AdWeave>();
    // Clears the stored instance so that Instance has to search the scene instead of returning a
    // remembered pointer.
    AdWeave::SetInstance(nullptr);
    EXPECT_EQ(AdWeave::Instance(), &existing);
    EXPECT_FALSE(Captured().Contains("[ADWEAVE] Created new AdWeave singleton instance."));
}

}  // namespace
