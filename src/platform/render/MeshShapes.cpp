#include "platform/render/MeshShapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace engine::shapes {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

uint32_t NextIndex(const Mesh& mesh) {
    return static_cast<uint32_t>(mesh.vertices.size());
}

// A rectangle around `centre` spanning ±u and ±v; it faces u × v.
void AddQuad(Mesh& mesh, const glm::vec3& centre, const glm::vec3& u, const glm::vec3& v) {
    const uint32_t first = NextIndex(mesh);
    const glm::vec3 normal = glm::normalize(glm::cross(u, v));
    for (const glm::vec3& corner :
         {centre - u - v, centre + u - v, centre + u + v, centre - u + v}) {
        mesh.vertices.push_back({corner, normal});
    }
    for (uint32_t offset : {0u, 1u, 2u, 0u, 2u, 3u}) {
        mesh.indices.push_back(first + offset);
    }
}

// A point of a profile turned about the y axis: distance from the axis, height, and the normal
// as (outwards, up).
struct ProfilePoint {
    float radius;
    float y;
    glm::vec2 normal;
};

// Turns a profile, running from bottom to top around the solid's outline, about the y axis. A
// point on the axis closes its band with single triangles.
void AddLathe(Mesh& mesh, const std::vector<ProfilePoint>& profile, int segments) {
    const uint32_t first = NextIndex(mesh);
    const auto columns = static_cast<uint32_t>(segments) + 1;
    for (const ProfilePoint& point : profile) {
        for (uint32_t column = 0; column < columns; ++column) {
            const float angle =
                2.0f * kPi * static_cast<float>(column) / static_cast<float>(segments);
            const glm::vec3 outwards{std::cos(angle), 0.0f, std::sin(angle)};
            mesh.vertices.push_back({outwards * point.radius + glm::vec3(0.0f, point.y, 0.0f),
                                     glm::normalize(outwards * point.normal.x +
                                                    glm::vec3(0.0f, point.normal.y, 0.0f))});
        }
    }
    for (uint32_t ring = 0; ring + 1 < profile.size(); ++ring) {
        for (uint32_t column = 0; column + 1 < columns; ++column) {
            const uint32_t a = first + ring * columns + column;
            const uint32_t b = a + 1;
            const uint32_t c = a + columns;
            const uint32_t d = c + 1;
            if (profile[ring].radius > 0.0f) {
                mesh.indices.insert(mesh.indices.end(), {a, c, b});
            }
            if (profile[ring + 1].radius > 0.0f) {
                mesh.indices.insert(mesh.indices.end(), {b, c, d});
            }
        }
    }
}

// A quarter circle of `rings` steps from latitude `from` to `to` (radians), its centre raised by
// `lift`.
void AddArc(std::vector<ProfilePoint>& profile, float radius, float lift, float from, float to,
            int rings) {
    for (int ring = 0; ring <= rings; ++ring) {
        const float latitude =
            from + (to - from) * static_cast<float>(ring) / static_cast<float>(rings);
        const bool pole = std::abs(std::abs(latitude) - kPi / 2.0f) < 1e-6f;
        const glm::vec2 normal{std::cos(latitude), std::sin(latitude)};
        profile.push_back({pole ? 0.0f : radius * normal.x, lift + radius * normal.y, normal});
    }
}

// A unit vector square to `direction`.
glm::vec3 SquareTo(const glm::vec3& direction) {
    const glm::vec3 axis =
        std::abs(direction.y) < std::abs(direction.x) ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    return glm::normalize(glm::cross(direction, axis));
}

// The line's direction at point `i` of a path without repeats: along the chord of its
// neighbours, or of the segment before it where the line turns right back.
glm::vec3 TangentAt(const std::vector<glm::vec3>& path, size_t i) {
    const glm::vec3 before = path[i == 0 ? 0 : i - 1];
    const glm::vec3 chord = path[std::min(i + 1, path.size() - 1)] - before;
    return glm::normalize(glm::length(chord) > 1e-6f ? chord : path[i] - before);
}

// The last ring's normal turned square to the next tangent, so the tube does not twist; a
// fresh one when the line doubles back on it.
glm::vec3 CarriedAlong(const glm::vec3& normal, const glm::vec3& tangent) {
    const glm::vec3 square = normal - glm::dot(normal, tangent) * tangent;
    return glm::length(square) > 1e-4f ? glm::normalize(square) : SquareTo(tangent);
}

}  // namespace

Mesh Box(const glm::vec3& size) {
    Mesh mesh;
    const glm::vec3 half = size * 0.5f;
    const glm::vec3 x{half.x, 0.0f, 0.0f};
    const glm::vec3 y{0.0f, half.y, 0.0f};
    const glm::vec3 z{0.0f, 0.0f, half.z};
    AddQuad(mesh, x, y, z);
    AddQuad(mesh, -x, z, y);
    AddQuad(mesh, y, z, x);
    AddQuad(mesh, -y, x, z);
    AddQuad(mesh, z, x, y);
    AddQuad(mesh, -z, y, x);
    return mesh;
}

Mesh Plane(float width, float depth) {
    Mesh mesh;
    AddQuad(mesh, glm::vec3(0.0f), {0.0f, 0.0f, depth * 0.5f}, {width * 0.5f, 0.0f, 0.0f});
    return mesh;
}

Mesh Sphere(float radius, int segments) {
    Mesh mesh;
    std::vector<ProfilePoint> profile;
    AddArc(profile, radius, 0.0f, -kPi / 2.0f, kPi / 2.0f, std::max(2, segments / 2));
    AddLathe(mesh, profile, segments);
    return mesh;
}

Mesh Capsule(float radius, float height, int segments) {
    Mesh mesh;
    const float lift = std::max(0.0f, height * 0.5f - radius);
    const int rings = std::max(1, segments / 4);
    std::vector<ProfilePoint> profile;
    AddArc(profile, radius, -lift, -kPi / 2.0f, 0.0f, rings);
    if (lift == 0.0f) {
        profile.pop_back();  // the two halves meet at the equator
    }
    AddArc(profile, radius, lift, 0.0f, kPi / 2.0f, rings);
    AddLathe(mesh, profile, segments);
    return mesh;
}

Mesh Cylinder(float radius, float height, int segments) {
    Mesh mesh;
    const float top = height * 0.5f;
    const glm::vec2 down{0.0f, -1.0f};
    const glm::vec2 outwards{1.0f, 0.0f};
    const glm::vec2 up{0.0f, 1.0f};
    AddLathe(mesh, {{0.0f, -top, down}, {radius, -top, down}}, segments);
    AddLathe(mesh, {{radius, -top, outwards}, {radius, top, outwards}}, segments);
    AddLathe(mesh, {{radius, top, up}, {0.0f, top, up}}, segments);
    return mesh;
}

Mesh Tube(std::span<const glm::vec3> points, float radius, int sides) {
    std::vector<glm::vec3> path;
    for (const glm::vec3& point : points) {
        if (path.empty() || point != path.back()) {
            path.push_back(point);
        }
    }
    Mesh mesh;
    if (path.size() < 2) {
        return mesh;
    }
    const auto around = static_cast<uint32_t>(std::max(sides, 3));
    glm::vec3 normal = SquareTo(path[1] - path[0]);
    for (size_t i = 0; i < path.size(); ++i) {
        const glm::vec3 tangent = TangentAt(path, i);
        normal = CarriedAlong(normal, tangent);
        const glm::vec3 binormal = glm::cross(tangent, normal);
        for (uint32_t side = 0; side < around; ++side) {
            const float angle = 2.0f * kPi * static_cast<float>(side) / static_cast<float>(around);
            const glm::vec3 outwards = std::cos(angle) * normal + std::sin(angle) * binormal;
            mesh.vertices.push_back({path[i] + outwards * radius, outwards});
        }
    }
    for (uint32_t ring = 0; ring + 1 < path.size(); ++ring) {
        for (uint32_t side = 0; side < around; ++side) {
            const uint32_t a = ring * around + side;
            const uint32_t b = ring * around + (side + 1) % around;
            mesh.indices.insert(mesh.indices.end(), {a, b, b + around, a, b + around, a + around});
        }
    }
    return mesh;
}

}  // namespace engine::shapes
