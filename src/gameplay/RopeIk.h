#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
class Animator;
}

namespace lasso {

// Keeps the rider's left hand on the rope after each frame's animation.
class RopeIk : public engine::Component {
public:
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::GameObject> ropeObj;
    engine::Ref<engine::GameObject> leftHand;

protected:
    void LateUpdate() override;
};

}  // namespace lasso
