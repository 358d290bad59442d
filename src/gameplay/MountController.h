#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace lasso {

class MountDamage;

// Rides the mount by the "Horizontal" (turn) and "Vertical" (forward, back) axes: a walk up to
// half the axis, a gallop beyond it, backwards at a walk; the mount keeps to the navigation mesh
// and stands still once it is dead.
class MountController : public engine::Component {
public:
    float walkSpeed = 3;      // metres per second
    float gallopSpeed = 9;    // metres per second
    float turnSpeed = 120;    // degrees per second at full steer
    float gallopAxis = 0.5f;  // "Vertical" beyond this gallops
    engine::Ref<MountDamage> damage;

    // Metres per second for a "Vertical" axis value.
    float SpeedFor(float vertical) const;

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace lasso
