/*
 * Checks the triangle soup that NavGeometry builds from planes and boxes: winding, surface tags,
 * index offsets and the turning of a box by its yaw. The helpers recompute normals and centroids
 * from the raw indices, so the tests depend on the stored triangles alone. The box test runs once
 * for each yaw in the list below.
 */
#include <gtest/gtest.h>

#include <string>

#include <glm/geometric.hpp>

#include "platform/nav/NavGeometry.h"

namespace {

// Not normalised, as callers use just the direction. By the right-hand rule it points to the side
// from which a, b, c run counterclockwise.
glm::vec3 Normal(const engine::NavGeometry& geometry, int triangle) {
    const auto& v = geometry.vertices;
    const auto& i = geometry.indices;
    glm::vec3 a = v[i[triangle * 3]], b = v[i[triangle * 3 + 1]], c = v[i[triangle * 3 + 2]];
    return glm::cross(b - a, c - a);
}

glm::vec3 Centroid(const engine::NavGeometry& geometry, int triangle) {
    const auto& v = geometry.vertices;
    const auto& i = geometry.indices;
    return (v[i[triangle * 3]] + v[i[triangle * 3 + 1]] + v[i[triangle * 3 + 2]]) / 3.0f;
}

class NavGeometryBoxTest : public testing::TestWithParam<float> {};

TEST_P(NavGeometryBoxTest, FacesPointOutwardsAndSpanTheTurnedBox) {
    const glm::vec3 center(3.0f, 1.0f, -2.0f);
    engine::NavGeometry geometry;
    // Added before the box, so the box's indices have to be shifted past the plane's 4 vertices.
    // Its 2 triangles come first, which is why the loops below start at 2 and 4.
    geometry.AddPlane(glm::vec3(0.0f), {10.0f, 10.0f});
    geometry.AddBox(center, {4.0f, 2.0f, 1.0f}, GetParam(), engine::NavSurface::Obstacle);

    ASSERT_EQ(geometry.TriangleCount(), 2 + 12);
    EXPECT_EQ(geometry.indices.size(), 3u * 14);
    EXPECT_GT(Normal(geometry, 0).y, 0.0f);  // the plane faces up
    for (int t = 2; t < geometry.TriangleCount(); ++t) {
        EXPECT_EQ(geometry.surfaces[t], engine::NavSurface::Obstacle);
        // The centre lies inside a convex box, so an outward normal makes an acute angle with the
        // line from the centre to its face.
        EXPECT_GT(glm::dot(Normal(geometry, t), Centroid(geometry, t) - center), 0.0f) << t;
    }
    // Every corner lies at the box's half diagonal from its centre.
    float halfDiagonal = glm::length(glm::vec3(2.0f, 1.0f, 0.5f));
    for (size_t v = 4; v < geometry.vertices.size(); ++v) {
        EXPECT_NEAR(glm::distance(geometry.vertices[v], center), halfDiagonal, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Yaws, NavGeometryBoxTest, testing::Values(0.0f, 30.0f, 90.0f, -135.0f),
                         [](const testing::TestParamInfo<float>& param) {
                             // Test names may hold letters and digits but no minus sign, so -135
                             // becomes "Minus135Degrees". The cast drops fractions: 30 and 30.5
                             // would clash.
                             int degrees = static_cast<int>(param.param);
                             return (degrees < 0 ? "Minus" : "") +
                                    std::to_string(std::abs(degrees)) + "Degrees";
                         });

TEST(NavGeometryTest, TurnedBoxLiesAlongItsYaw) {
    engine::NavGeometry geometry;
    geometry.AddBox(glm::vec3(0.0f), {10.0f, 1.0f, 1.0f}, 90.0f, engine::NavSurface::Obstacle);
    // Long along x, turned a quarter about y: now long along z.
    for (const glm::vec3& corner : geometry.vertices) {
        EXPECT_NEAR(std::abs(corner.z), 5.0f, 1e-4f);
        EXPECT_NEAR(std::abs(corner.x), 0.5f, 1e-4f);
    }
}

}  // namespace
