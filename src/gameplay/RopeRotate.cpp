/*
 * Turns the object by a fixed angle per update, so its speed follows the frame rate: 36 updates
 * make one turn.
 */
#include "gameplay/RopeRotate.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Transform.h"

namespace lasso {

void RopeRotate::Update() {
    engine::Transform& transform = GetTransform();
    transform.SetLocalRotation(transform.LocalRotation() *
                               glm::angleAxis(glm::radians(kStepDegrees), glm::vec3(0, 0, 1)));
}

}  // namespace lasso
