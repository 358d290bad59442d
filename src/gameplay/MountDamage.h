#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace lasso {

class PlayerController;

// The mount's life: animals' "getDamaged" messages (the amount, a float) lower it by what the
// defense does not stop, the health bar follows, and at zero the level is lost.
class MountDamage : public engine::Component {
public:
    engine::Ref<PlayerController> player;
    float life = 100;
    float defense = 0;
    float damageDelay = 1;  // seconds of immunity after a hit
    bool inmune = false;
    bool isTakingDamage = false;
    bool damaged = false;
    bool death = false;

    void getDamaged(float amount);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void RecoverFromHit();
};

}  // namespace lasso
