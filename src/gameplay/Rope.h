#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace quillon::lumen {
class LUM_GameController;
}

namespace lasso {

class PlayerController;

// On the rope loop's trigger: an animal tagged "Animal" that it touches and that is not caught
// yet is caught (its capsule switched off) and reported to the level controller.
class Rope : public engine::Component {
public:
    engine::Ref<PlayerController> player;
    engine::Ref<quillon::lumen::LUM_GameController> lum;
    float MaxRopeThrow = 8;  // metres the loop flies out
    bool isRopeThrow = false;
    bool isRopeCatched = false;

protected:
    void Start() override;
    void OnTriggerEnter(engine::GameObject& other) override;
};

}  // namespace lasso
