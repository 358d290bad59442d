/*
 * Turns a camera's position, rotation and lens fields into view and projection matrices, and
 * searches the live cameras for the one to use. Nothing is cached, so a change to a transform,
 * field or tag counts from the next call.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <vector>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/GameObject.h"

namespace engine {

glm::mat4 Camera::ViewMatrix() const {
    const Transform& transform = GetTransform();
    // The rotation applies before the translation. For an unrotated camera at the origin, world
    // point (0, 0, 5) ends up at (0, 0, -5) in view space.
    const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), transform.Position()) *
                                    glm::mat4_cast(transform.Rotation());
    // Forward (+z) becomes the view direction (-z).
    return glm::scale(glm::mat4(1.0f), {1.0f, 1.0f, -1.0f}) * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

Camera* Camera::Main() {
    std::vector<Camera*> cameras = FindObjectsOfType<Camera>();
    // Filtering comes before the tag search, so a disabled tagged camera cannot win over an
    // enabled untagged one.
    std::erase_if(cameras, [](const Camera* camera) { return !camera->IsActiveAndEnabled(); });
    auto tagged = std::ranges::find_if(cameras, [](const Camera* camera) {
        return camera->GetGameObject().CompareTag("MainCamera");
    });
    if (tagged != cameras.end()) {
        return *tagged;
    }
    return cameras.empty() ? nullptr : cameras.front();
}

}  // namespace engine
