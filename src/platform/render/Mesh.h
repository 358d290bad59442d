#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/io/EnumNames.h"

namespace engine {

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    bool operator==(const Vertex&) const = default;
};

enum class MeshShape { Box, Sphere, Capsule, Cylinder, Plane };

template <>
struct EnumNames<MeshShape> {
    static constexpr std::array<std::pair<MeshShape, std::string_view>, 5> names{{
        {MeshShape::Box, "Box"},
        {MeshShape::Sphere, "Sphere"},
        {MeshShape::Capsule, "Capsule"},
        {MeshShape::Cylinder, "Cylinder"},
        {MeshShape::Plane, "Plane"},
    }};
};

// Triangles centred on the origin, wound counter-clockwise as seen from the side their normals
// face. The builders return one shared mesh per shape and size for the whole process.
struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;

    static std::shared_ptr<const Mesh> Box(const glm::vec3& size);
    // `segments` around; half as many from pole to pole.
    static std::shared_ptr<const Mesh> Sphere(float radius, int segments = 24);
    // Along y; `height` from end to end, never less than the two caps.
    static std::shared_ptr<const Mesh> Capsule(float radius, float height);
    static std::shared_ptr<const Mesh> Cylinder(float radius, float height);
    // In the xz plane, facing +y.
    static std::shared_ptr<const Mesh> Plane(float width, float depth);
    // Round, through `points` (a line that moves): built anew on every call, not kept.
    static std::shared_ptr<const Mesh> Tube(std::span<const glm::vec3> points, float radius,
                                            int sides = 8);

    // The shape that fills a box of `size`: a box; a sphere of diameter x; a capsule or cylinder
    // of diameter x and height y; a plane of x by z.
    static std::shared_ptr<const Mesh> OfShape(MeshShape shape, const glm::vec3& size);
};

}  // namespace engine
