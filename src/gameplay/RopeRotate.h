#pragma once

#include "platform/engine/Component.h"

namespace lasso {

// Spins the rope loop: 10 degrees about its own z axis each frame.
class RopeRotate : public engine::Component {
public:
    static constexpr float kStepDegrees = 10;

protected:
    void Update() override;
};

}  // namespace lasso
