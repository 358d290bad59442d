#pragma once

#include "platform/engine/Component.h"

namespace lasso {

// Free look: "Mouse X" turns the yaw, "Mouse Y" the pitch (kept within kMaxPitch of level),
// half a degree per unit.
class CameraRotate : public engine::Component {
public:
    float xEuler = 0;  // yaw, degrees
    float yEuler = 0;  // pitch, degrees
    static constexpr float kDegreesPerUnit = 0.5f;
    static constexpr float kMaxPitch = 80;

protected:
    void Update() override;
};

}  // namespace lasso
