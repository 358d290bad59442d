/*
 * Checks how hits on a mount drain the rider's health bar, lose the game and respect the delay
 * between hits, the defense value and the immunity flag. The fixture puts the damage component on
 * a child of the rider; a test sends the hit message from that child or sets the component's
 * fields, then advances time past the delay. Results are read from the component, the bar's fill
 * and the shared game state.
 */
#include <gtest/gtest.h>

#include "framework/session/GameManager.h"
#include "gameplay/MountDamage.h"
#include "gameplay/PlayerController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Message.h"
#include "platform/ui/Graphic.h"
#include "support/TestProcess.h"

namespace {

using quillon::lumen::GameManager;
using quillon::lumen::GameState;

class MountDamageTest : public testing_support::TestProcess {
protected:
    void SetUp() override {
        TestProcess::SetUp();
        engine::GameObject& rider = engine::GameObject::Create("Rider");
        player_ = &rider.AddComponent<lasso::PlayerController>();
        bar_ = &engine::GameObject::Create("Fill").AddComponent<engine::Image>();
        player_->fillBar = bar_;
        mount_ = &rider.CreateChild("Horse").AddComponent<lasso::MountDamage>();
        mount_->damageDelay = 0.5f;
    }

    // An animal's hit, as the message reaches the horse.
    void Hit(float amount) {
        engine::SendMessageUpwards(mount_->GetGameObject(), "getDamaged", amount);
    }

    lasso::PlayerController* player_ = nullptr;
    engine::Image* bar_ = nullptr;
    lasso::MountDamage* mount_ = nullptr;
};

TEST_F(MountDamageTest, SevenHitsOfFifteenEmptyTheBarAndLoseOnce) {
    // SetUp never assigns this reference, so the component must have found the rider itself.
    EXPECT_EQ(mount_->player.Get(), player_);
    for (int hit = 1; hit <= 6; ++hit) {
        Hit(15);
        EXPECT_FLOAT_EQ(bar_->fillAmount, (100 - 15.0f * hit) / 100) << hit;
        Hit(15);  // within the delay: ignored
        Advance(0.6);
    }
    // Six accepted hits leave 100 - 6 * 15 = 10, so the seventh goes past zero.
    EXPECT_FLOAT_EQ(mount_->life, 10);
    EXPECT_FALSE(mount_->death);
    Hit(15);
    EXPECT_TRUE(mount_->death);
    EXPECT_FLOAT_EQ(bar_->fillAmount, 0);  // clamped, though life is -5
    EXPECT_EQ(GameManager::Instance().CurrentGameState, GameState::GameLoose);
    // One second outlasts the 0.5 delay, so it is death that stops the next hit: life stays at -5
    // instead of falling to -20.
    Advance(1);
    Hit(15);
    EXPECT_FLOAT_EQ(mount_->life, -5);
    EXPECT_FALSE(Captured().Contains("Game loose is being called multiple times !"));
}

TEST_F(MountDamageTest, DefenseAboveTheHitNeverHealsAndImmunityIgnoresHits) {
    mount_->defense = 20;
    Hit(15);
    EXPECT_FLOAT_EQ(mount_->life, 100);
    Advance(1);
    mount_->defense = 5;
    mount_->inmune = true;
    Hit(15);
    EXPECT_FLOAT_EQ(mount_->life, 100);
    mount_->inmune = false;
    Hit(15);
    // The hit loses the defense first: 15 - 5 = 10 off a life of 100.
    EXPECT_FLOAT_EQ(mount_->life, 90);
    EXPECT_TRUE(mount_->damaged);
    Advance(0.6);
    EXPECT_FALSE(mount_->isTakingDamage);
}

TEST_F(MountDamageTest, TheHealthBarIsClampedToItsRange) {
    for (auto [life, fill] : {std::pair{150.0f, 1.0f}, {50.0f, 0.5f}, {-30.0f, 0.0f}}) {
        player_->UpdateHealthBar(life);
        EXPECT_FLOAT_EQ(bar_->fillAmount, fill) << life;
    }
}

}  // namespace
