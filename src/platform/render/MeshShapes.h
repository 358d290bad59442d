#pragma once

#include <span>

#include <glm/vec3.hpp>

#include "platform/render/Mesh.h"

// The geometry of each shape, built anew on every call (Mesh's builders cache them).
namespace engine::shapes {

Mesh Box(const glm::vec3& size);
Mesh Sphere(float radius, int segments);
Mesh Capsule(float radius, float height, int segments);
Mesh Cylinder(float radius, float height, int segments);
Mesh Plane(float width, float depth);
// A round tube of `sides` through `points`, open at both ends: one ring of vertices per point
// (a point equal to the one before it is skipped), each ring square to the line there. Fewer
// than two distinct points give no geometry.
Mesh Tube(std::span<const glm::vec3> points, float radius, int sides);

}  // namespace engine::shapes
