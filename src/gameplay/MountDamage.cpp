/*
 * Each accepted hit lowers life and updates the bar, then either opens a spell of immunity or
 * loses the level. Messages and direct calls share this path, and the flags keep hits from
 * overlapping.
 */
#include "gameplay/MountDamage.h"

#include <algorithm>
#include <variant>

#include "framework/session/GameManager.h"
#include "gameplay/GameOverReasons.h"
#include "gameplay/PlayerController.h"
#include "platform/engine/GameObject.h"

namespace lasso {

void MountDamage::Awake() {
    HandleMessage("getDamaged", [this](const engine::MessageArg& arg) {
        if (const float* amount = std::get_if<float>(&arg)) {
            getDamaged(*amount);
        }
    });
}

void MountDamage::OnEnable() {
    if (!player) {
        player = engine::FindObjectOfType<PlayerController>();
    }
}

void MountDamage::getDamaged(float amount) {
    if (death || isTakingDamage || inmune) {
        return;
    }
    // A defense of 20 against a hit of 15 takes 0, not -5, so armour cannot heal the mount.
    life -= std::max(0.0f, amount - defense);
    if (player) {
        player->UpdateHealthBar(life);
    }
    if (life > 0) {
        damaged = isTakingDamage = true;
        Invoke([this] { RecoverFromHit(); }, damageDelay);
        return;
    }
    // Set before the loss is reported; later hits return early, so the loss is reported once.
    death = true;
    quillon::lumen::GameManager::Instance().GameLoose(kMountDownReason);
}

void MountDamage::RecoverFromHit() {
    damaged = isTakingDamage = false;
}

}  // namespace lasso
