#pragma once

#include <glm/vec3.hpp>

#include "platform/render/Mesh.h"

// The geometry of each shape, built anew on every call (Mesh's builders cache them).
namespace engine::shapes {

Mesh Box(const glm::vec3& size);
Mesh Sphere(float radius, int segments);
Mesh Capsule(float radius, float height, int segments);
Mesh Cylinder(float radius, float height, int segments);
Mesh Plane(float width, float depth);

}  // namespace engine::shapes
