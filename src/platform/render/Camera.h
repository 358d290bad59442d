#pragma once

#include <glm/mat4x4.hpp>

#include "platform/engine/Component.h"
#include "platform/ui/Color.h"

namespace engine {

// A perspective view from its object's transform, looking along the transform's forward (+z)
// with its up; scale does not affect the view.
class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, in degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    Color clearColor{0.19f, 0.30f, 0.47f, 1.0f};

    // World to view space (OpenGL's: the camera looks down -z). It mirrors z, so faces wound
    // counter-clockwise as seen from their normal's side come out clockwise on the screen.
    glm::mat4 ViewMatrix() const;
    // View to clip space for a width-to-height ratio.
    glm::mat4 ProjectionMatrix(float aspect) const;

    // The first active and enabled camera tagged "MainCamera", else the first active and enabled
    // camera; nullptr without one.
    static Camera* Main();
};

}  // namespace engine
