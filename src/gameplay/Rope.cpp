/*
 * Catches animals that enter the rope's trigger: the first touch marks the animal hunted, switches
 * its capsule collider off and reports its name to the level controller found at start.
 */
#include "gameplay/Rope.h"

#include "framework/level/LUM_GameController.h"
#include "gameplay/AnimalController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/CapsuleCollider.h"

namespace lasso {

void Rope::Start() {
    if (!lum) {
        lum = engine::FindObjectOfType<quillon::lumen::LUM_GameController>();
    }
}

void Rope::OnTriggerEnter(engine::GameObject& other) {
    if (!other.CompareTag("Animal")) {
        return;
    }
    auto* animal = other.GetComponent<AnimalController>();
    if (animal == nullptr || animal->isHunted) {
        return;
    }
    engine::LogInfo(other.Name());
    // Set on first contact, so a repeated trigger entry by the same animal returns above and isn't
    // reported twice.
    animal->isHunted = true;
    if (auto* capsule = other.GetComponent<engine::CapsuleCollider>()) {
        capsule->SetEnabled(false);
    }
    if (lum) {
        lum->updateKills(other.Name());
    }
}

}  // namespace lasso
