#pragma once

#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/render/Mesh.h"
#include "platform/ui/Color.h"

namespace engine {

struct RenderItem {
    glm::mat4 world{1.0f};
    std::shared_ptr<const Mesh> mesh;
    Color color;
};

// What there is to draw: every active and enabled mesh renderer with a mesh and a material, and
// every active and enabled line renderer with two points or more as a tube in world space (a
// mesh of its own, made for this list), in the active scene, then the persistent one, depth
// first.
std::vector<RenderItem> CollectRenderList();

}  // namespace engine
