/*
 * Steps back from a point above the player along the camera's forward direction; the rotation is
 * only read, so turning the camera orbits the player.
 */
#include "gameplay/CameraFollow.h"

#include "framework/level/LUM_GameController.h"
#include "platform/engine/GameObject.h"

namespace lasso {

void CameraFollow::LateUpdate() {
    if (!lum || !lum->MainPlayer) {
        return;
    }
    const glm::vec3 focus = lum->MainPlayer->GetTransform().Position() + glm::vec3(0, height, 0);
    GetTransform().SetPosition(focus - GetTransform().Forward() * distance);
}

}  // namespace lasso
