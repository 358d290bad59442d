#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

// What a triangle is to walkers: ground they may walk on (where it is flat enough), or an
// obstacle that only blocks.
enum class NavSurface : uint8_t { Ground, Obstacle };

// The triangles a navigation mesh is built from, in world space, y up. Ground triangles face up
// (counter-clockwise seen from above).
struct NavGeometry {
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;          // three per triangle
    std::vector<NavSurface> surfaces;  // one per triangle

    int TriangleCount() const { return static_cast<int>(surfaces.size()); }

    // Appends triangles; `indices` index into `points`.
    void AddTriangles(std::span<const glm::vec3> points, std::span<const int> triangleIndices,
                      NavSurface surface);
    // A box of the given full size standing on nothing in particular: centred on `center`, turned
    // `yawDegrees` about the vertical axis. Its faces point outwards.
    void AddBox(const glm::vec3& center, const glm::vec3& size, float yawDegrees,
                NavSurface surface);
    // A horizontal rectangle of size.x by size.y (along x and z), facing up.
    void AddPlane(const glm::vec3& center, const glm::vec2& size,
                  NavSurface surface = NavSurface::Ground);
};

}  // namespace engine
