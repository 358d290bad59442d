#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace quillon::lumen {
class LUM_GameController;
}

namespace lasso {

// Keeps the camera `distance` metres behind the level controller's main player, as seen along
// the camera's own facing, looking at a point `height` metres above it.
class CameraFollow : public engine::Component {
public:
    engine::Ref<quillon::lumen::LUM_GameController> lum;
    float distance = 12;
    float height = 2;

protected:
    void LateUpdate() override;
};

}  // namespace lasso
