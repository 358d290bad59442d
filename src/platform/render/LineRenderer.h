#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/ui/Color.h"

namespace engine {

// Draws a line through points in world space as a round tube `width` across, in one colour:
// a rope, whose points its owner moves every frame.
class LineRenderer : public Component {
public:
    std::vector<glm::vec3> points;
    float width = 0.05f;
    Color color;
};

}  // namespace engine
