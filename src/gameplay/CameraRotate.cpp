/*
 * Accumulates mouse movement in two stored angles and rebuilds the whole rotation from them each
 * frame, so roll cannot build up and a rotation set elsewhere is overwritten.
 */
#include "gameplay/CameraRotate.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Transform.h"
#include "platform/input/Input.h"

namespace lasso {

void CameraRotate::Update() {
    xEuler += engine::Input::GetAxis("Mouse X") * kDegreesPerUnit;
    yEuler = std::clamp(yEuler - engine::Input::GetAxis("Mouse Y") * kDegreesPerUnit, -kMaxPitch,
                        kMaxPitch);
    GetTransform().SetRotation(glm::quat(glm::radians(glm::vec3(yEuler, xEuler, 0.0f))));
}

}  // namespace lasso
