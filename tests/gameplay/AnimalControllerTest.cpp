/*
 * Checks how an animal treats the mount: wandering, fleeing, attacking, and being pulled in once
 * caught. The fixture builds a flat navigation mesh and a mount at the origin, and the tests place
 * animals either 2 m away, inside both the detection and attack distances, or about 20 m or more
 * away, outside both. They then run frames and read the mount's life, the animal's flags and its
 * position. Catching and death are simulated by setting the flags directly, without a rope or a
 * game session.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "framework/session/GameManager.h"
#include "gameplay/AnimalController.h"
#include "gameplay/MountDamage.h"
#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/Navigation.h"
#include "support/TestProcess.h"

namespace {

using lasso::AnimalController;
using lasso::MountDamage;

// PullFraction gives the share of the remaining distance covered in one step. At 0.002 and 1/60 s
// it is 0.002 * 60 = 0.12.
TEST(PullFractionTest, MatchesTheFixedStepAtSixtyFramesAndScalesWithTime) {
    constexpr float kSmoothness = 0.002f;
    const float perFrame = AnimalController::PullFraction(kSmoothness, 1.0f / 60);
    EXPECT_NEAR(perFrame, kSmoothness * 60, 1e-5f);
    EXPECT_EQ(AnimalController::PullFraction(kSmoothness, 0.0f), 0.0f);
    // A tiny step checks the rounding: the result may neither drop below zero, which would push
    // the animal away, nor jump.
    const float tiny = AnimalController::PullFraction(kSmoothness, 1e-9f);
    EXPECT_TRUE(tiny >= 0.0f && tiny < 1e-6f) << tiny;
    // Even a step of 100 s may not exceed the whole distance, or the animal would be carried past
    // the mount.
    EXPECT_LE(AnimalController::PullFraction(kSmoothness, 100.0f), 1.0f);
    // Two frames of half the time leave the same distance as one whole frame.
    for (float deltaTime : {1.0f / 30, 1.0f / 60, 1.0f / 144, 1.0f / 1000}) {
        // What remains after each step multiplies. At 1/60 s a whole step leaves 0.88 of the
        // distance; a half step covers about 0.062 and leaves 0.938, and 0.938 * 0.938 is again
        // 0.88. The speed of the pull thus doesn't depend on the frame rate.
        const float half = AnimalController::PullFraction(kSmoothness, deltaTime / 2);
        EXPECT_NEAR((1 - half) * (1 - half),
                    1 - AnimalController::PullFraction(kSmoothness, deltaTime), 1e-5f)
            << deltaTime;
    }
}

// A flat 60 × 60 m field with a mount at the origin and one animal.
class AnimalControllerTest : public testing_support::TestProcess {
protected:
    void SetUp() override {
        TestProcess::SetUp();
        engine::NavGeometry field;
        field.AddPlane(glm::vec3(0.0f), {60, 60});
        // The mesh has to exist before a test adds an animal, since its agent moves on it.
        ASSERT_TRUE(engine::Navigation::Build(field));
        mount_ = &engine::GameObject::Create("Mount").AddComponent<MountDamage>();
        // This is shorter than the attack wait of 1 s set for the animals, so the attack wait
        // decides how often a lone animal hurts the mount.
        mount_->damageDelay = 0.1f;
    }

    // The agent and animator are added before the controller that works with them. The controller
    // has already looked for its mount when AddComponent returns, so a test must have the mount in
    // place, or removed, before it calls this. Temper and distances are set afterwards and count
    // from the first frame.
    AnimalController& AddAnimal(glm::vec3 position, bool canFlee, bool canAttack) {
        engine::GameObject& object = engine::GameObject::Create("BULL");
        object.SetTag("Animal");
        object.GetTransform().SetPosition(position);
        object.AddComponent<engine::NavMeshAgent>();
        object.AddComponent<engine::Animator>().AddState("Idle");
        auto& animal = object.AddComponent<AnimalController>();
        animal.CanFlee = canFlee;
        animal.CanAttack = canAttack;
        animal.playerDetectDistance = 10;
        animal.attackDistance = 3;
        animal.NextAttackWait = 1;
        animal.runSpeed = 0.01f;  // stays where it is put
        animal.walkSpeed = 0.01f;
        return animal;
    }

    MountDamage* mount_ = nullptr;
};

TEST_F(AnimalControllerTest, FindsTheMountAndStartsWandering) {
    AnimalController& animal = AddAnimal({20, 0, 20}, true, false);
    EXPECT_EQ(animal.player.Get(), mount_);
    RunFrames(2);
    ASSERT_TRUE(animal.agent->Destination());
    // The target may lie up to the wander radius from where the animal was put, with half a metre
    // of slack.
    EXPECT_LE(glm::distance(*animal.agent->Destination(), glm::vec3(20, 0, 20)),
              animal.wanderRadius + 0.5f);
    EXPECT_TRUE(animal.anim->GetBool("Moving"));
    EXPECT_FLOAT_EQ(animal.anim->GetFloat("Speed"), 0.2f);
}

TEST_F(AnimalControllerTest, TemperDecidesWhatANearMountDoes) {
    struct Case {
        const char* name;
        bool canFlee;
        bool canAttack;
        bool flees;
        float lifeAfter;
    };
    // At 2 m the mount is both noticed and within attack range, so temper alone decides. One hit
    // costs 15, which takes life from 100 to 85; a single hit fits into the three frames.
    for (const Case& c :
         {Case{"timid", true, false, true, 100}, Case{"fierce", false, true, false, 85},
          Case{"both: flees, then charges while fleeing", true, true, true, 85},
          Case{"calm", false, false, false, 100}}) {
        SCOPED_TRACE(c.name);
        // All cases share one mount, so its life is restored here and the previous animal is
        // destroyed below before it can strike again.
        mount_->life = 100;
        AnimalController& animal = AddAnimal({2, 0, 0}, c.canFlee, c.canAttack);
        RunFrames(3);
        EXPECT_EQ(animal.isFlee, c.flees);
        EXPECT_FLOAT_EQ(mount_->life, c.lifeAfter);
        engine::Destroy(animal.GetGameObject());
        Advance(0.2);  // past the mount's immunity
    }
}

TEST_F(AnimalControllerTest, InAttackRangeTheMountTakesOneHitPerAttackWait) {
    AddAnimal({2, 0, 0}, false, true);
    RunFrames(1);
    EXPECT_FLOAT_EQ(mount_->life, 85);
    // The first hit lands on the first frame. At about 0.9 s the wait of 1 s is still running, at
    // about 1.1 s the second hit has landed, and by about 3.1 s two more have: 100, 85, 70, then
    // 40.
    Advance(0.9);
    EXPECT_FLOAT_EQ(mount_->life, 85);
    Advance(0.2);
    EXPECT_FLOAT_EQ(mount_->life, 70);
    Advance(2);
    EXPECT_FLOAT_EQ(mount_->life, 40);
}

TEST_F(AnimalControllerTest, ACaughtAnimalIsPulledInWithoutItsAgentAndRemovedNearTheMount) {
    AnimalController& animal = AddAnimal({20, 0, 0}, false, true);
    // The Ref turns false once the object is destroyed, which the last line tests. The plain
    // reference to the animal must not be used after that point.
    engine::Ref<engine::GameObject> object = animal.GetGameObject();
    RunFrames(1);
    animal.isHunted = true;
    RunFrames(1);
    EXPECT_FALSE(animal.agent->Enabled());
    // The position is read after the frame that switches the agent off, so the next frame measures
    // exactly one pull step. With the mount at the origin, a step scales x by 0.88, for instance
    // from 20 to 17.6.
    const float before = object->GetTransform().Position().x;
    RunFrames(1);
    EXPECT_NEAR(object->GetTransform().Position().x, before * (1 - 0.12f), 1e-3f);
    EXPECT_FLOAT_EQ(mount_->life, 100);  // a caught animal does not attack
    Advance(3);
    EXPECT_FALSE(object);
}

TEST_F(AnimalControllerTest, WhenTheMountIsDeadFreeAnimalsStopAndCaughtOnesStillArrive) {
    AnimalController& free = AddAnimal({20, 0, 0}, true, true);
    AnimalController& caught = AddAnimal({-20, 0, 0}, true, true);
    engine::Ref<engine::GameObject> caughtObject = caught.GetGameObject();
    RunFrames(2);
    caught.isHunted = true;
    // The flag is set without touching life, so the test covers the reaction to death and not the
    // way it comes about.
    mount_->death = true;
    RunFrames(1);
    EXPECT_TRUE(free.agent->IsStopped());
    EXPECT_FALSE(free.anim->GetBool("Moving"));
    const glm::vec3 stood = free.GetTransform().Position();
    Advance(3);
    // The comparison is exact: after three seconds even a slight drift of the free animal would
    // fail.
    EXPECT_EQ(free.GetTransform().Position(), stood);
    EXPECT_FALSE(caughtObject);
}

TEST_F(AnimalControllerTest, WithoutAMountAnimalsOnlyWander) {
    engine::Destroy(mount_->GetGameObject());
    // The frame lets the removal take effect before the animal looks for a mount. From here on the
    // fixture's mount pointer is stale and must not be used.
    RunFrames(1);
    // The animal stands where the mount used to be, so any leftover reaction to it would show as
    // fleeing.
    AnimalController& animal = AddAnimal({0, 0, 0}, true, true);
    Advance(1);
    EXPECT_FALSE(animal.player);
    EXPECT_TRUE(animal.agent->Destination());
    EXPECT_FALSE(animal.isFlee);
}

TEST_F(AnimalControllerTest, RandomNavSphereStaysOnTheMeshOrAtTheOrigin) {
    // The points are random, hence fifty draws. The limit is about 14.6 m, more than the radius of
    // 10, which leaves room for a point to shift when it is placed on the mesh.
    for (int i = 0; i < 50; ++i) {
        const glm::vec3 point = AnimalController::RandomNavSphere({0, 0, 0}, 10, -1);
        EXPECT_LE(std::abs(point.y), 0.5f);
        EXPECT_LE(glm::distance(point, glm::vec3(0.0f)), 10 * std::sqrt(2.0f) + 0.5f);
    }
    const glm::vec3 far{500, 0, 500};  // no mesh within reach
    // When no mesh is near, the origin itself comes back unchanged, so callers get a usable point
    // instead of an error.
    EXPECT_EQ(AnimalController::RandomNavSphere(far, 5, -1), far);
}

}  // namespace
