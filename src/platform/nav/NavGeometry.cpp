#include "platform/nav/NavGeometry.h"

#include <array>

#include <glm/gtc/quaternion.hpp>

namespace engine {

namespace {

// A quad a, b, c, d as two triangles with the winding of its corner order.
constexpr std::array<int, 6> kQuadTriangles{0, 1, 2, 0, 2, 3};

// The corners of a rectangle facing `normal`, with `cross(u, v) == normal`: the triangles of
// kQuadTriangles then face `normal`.
std::array<glm::vec3, 4> Quad(const glm::vec3& center, const glm::vec3& u, const glm::vec3& v) {
    return {center - u - v, center + u - v, center + u + v, center - u + v};
}

}  // namespace

void NavGeometry::AddTriangles(std::span<const glm::vec3> points,
                               std::span<const int> triangleIndices, NavSurface surface) {
    int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), points.begin(), points.end());
    for (int index : triangleIndices) {
        indices.push_back(base + index);
    }
    surfaces.insert(surfaces.end(), triangleIndices.size() / 3, surface);
}

void NavGeometry::AddBox(const glm::vec3& center, const glm::vec3& size, float yawDegrees,
                         NavSurface surface) {
    glm::quat yaw = glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0.0f, 1.0f, 0.0f));
    glm::vec3 half = size * 0.5f;
    glm::vec3 x = yaw * glm::vec3(half.x, 0.0f, 0.0f);
    glm::vec3 y(0.0f, half.y, 0.0f);
    glm::vec3 z = yaw * glm::vec3(0.0f, 0.0f, half.z);
    // Each face: its outward offset and two axes whose cross product points the same way.
    const std::array<std::array<glm::vec3, 3>, 6> faces{{
        {x, y, z},
        {-x, z, y},
        {y, z, x},
        {-y, x, z},
        {z, x, y},
        {-z, y, x},
    }};
    for (const auto& [out, u, v] : faces) {
        std::array<glm::vec3, 4> corners = Quad(center + out, u, v);
        AddTriangles(corners, kQuadTriangles, surface);
    }
}

void NavGeometry::AddPlane(const glm::vec3& center, const glm::vec2& size, NavSurface surface) {
    std::array<glm::vec3, 4> corners =
        Quad(center, glm::vec3(0.0f, 0.0f, size.y * 0.5f), glm::vec3(size.x * 0.5f, 0.0f, 0.0f));
    AddTriangles(corners, kQuadTriangles, surface);
}

}  // namespace engine
