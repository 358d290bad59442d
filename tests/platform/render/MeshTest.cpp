/*
 * Checks the geometry that the mesh builders return. Solid shapes and the plane run through one
 * table, tubes through another, and both hand their meshes to ExpectConsistent, which tests
 * indices, winding and normals without knowing the shape. Size is compared apart from that, by
 * HalfExtent for shapes and ring by ring for tubes. Another test compares the returned pointers,
 * because shapes of the same size share a mesh while tubes do not.
 */
#include "platform/render/Mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include <glm/geometric.hpp>

#include "support/TestProcess.h"

namespace {

using MeshTest = testing_support::TestProcess;

// The mesh is made by a function so that building it happens inside the loop, under the case's
// trace name.
struct ShapeCase {
    const char* name;
    std::function<std::shared_ptr<const engine::Mesh>()> build;
    glm::vec3 halfExtent;  // the largest |x|, |y|, |z| of a vertex
    bool closed;           // normals point away from the centre
};

// Takes the largest absolute value on each axis separately, so the three numbers may come from
// different vertices. They equal half the size only when the mesh is centred on the origin.
glm::vec3 HalfExtent(const engine::Mesh& mesh) {
    glm::vec3 extent(0.0f);
    for (const engine::Vertex& vertex : mesh.vertices) {
        extent = glm::max(extent, glm::abs(vertex.position));
    }
    return extent;
}

// Every index in range; every triangle has area and faces the way its vertices' normals do;
// normals have unit length and, on a closed shape, point outwards.
void ExpectConsistent(const engine::Mesh& mesh, bool closed) {
    // Count and range come first because the loop over triangles reads three indices at a time and
    // uses them unchecked. A failed ASSERT leaves only this helper; the caller carries on with its
    // own checks.
    ASSERT_FALSE(mesh.indices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    for (uint32_t index : mesh.indices) {
        ASSERT_LT(index, mesh.vertices.size());
    }
    for (size_t first = 0; first < mesh.indices.size(); first += 3) {
        const engine::Vertex& a = mesh.vertices[mesh.indices[first]];
        const engine::Vertex& b = mesh.vertices[mesh.indices[first + 1]];
        const engine::Vertex& c = mesh.vertices[mesh.indices[first + 2]];
        // The length of the cross product is twice the triangle's area, and its direction follows
        // the winding: it points to the side from which a, b, c run counter-clockwise.
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        ASSERT_GT(glm::length(face), 1e-7f) << "triangle " << first / 3 << " has no area";
        for (const engine::Vertex* vertex : {&a, &b, &c}) {
            // Only the sign is tested: on a round shape the vertex normals lean away from the flat
            // face, but must stay within 90 degrees of it.
            ASSERT_GT(glm::dot(face, vertex->normal), 0.0f) << "triangle " << first / 3;
        }
    }
    for (const engine::Vertex& vertex : mesh.vertices) {
        ASSERT_NEAR(glm::length(vertex.normal), 1.0f, 1e-5f);
        // Plane vertices have y = 0 and a normal along y, so this product would be 0. A tube's
        // ring away from the origin has normals on its near side that point back towards it.
        if (closed) {
            ASSERT_GT(glm::dot(vertex.normal, vertex.position), 0.0f);
        }
    }
}

TEST_F(MeshTest, EveryShapeIsConsistentAndHasItsSize) {
    using engine::Mesh;
    // Heights are whole heights, caps included: a capsule of radius 0.5 and height 3 reaches y =
    // 1.5, and with height 1 the two caps meet, leaving 0.5 on every axis.
    const std::vector<ShapeCase> cases{
        {"box",
         [] {
             return Mesh::Box({1, 2, 3});
         },
         {0.5f, 1.0f, 1.5f},
         true},
        {"plane", [] { return Mesh::Plane(4, 6); }, {2.0f, 0.0f, 3.0f}, false},
        {"sphere", [] { return Mesh::Sphere(2.0f, 12); }, {2.0f, 2.0f, 2.0f}, true},
        // Three segments around: a triangle across, reaching sin 120° in z.
        {"coarse sphere", [] { return Mesh::Sphere(1.0f, 3); }, {1.0f, 1.0f, 0.8660254f}, true},
        {"capsule", [] { return Mesh::Capsule(0.5f, 3.0f); }, {0.5f, 1.5f, 0.5f}, true},
        {"capsule without a middle",
         [] { return Mesh::Capsule(0.5f, 1.0f); },
         {0.5f, 0.5f, 0.5f},
         true},
        {"cylinder", [] { return Mesh::Cylinder(1.0f, 4.0f); }, {1.0f, 2.0f, 1.0f}, true},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto mesh = c.build();
        ASSERT_NE(mesh, nullptr);
        ExpectConsistent(*mesh, c.closed);
        const glm::vec3 extent = HalfExtent(*mesh);
        EXPECT_NEAR(extent.x, c.halfExtent.x, 1e-5f);
        EXPECT_NEAR(extent.y, c.halfExtent.y, 1e-5f);
        EXPECT_NEAR(extent.z, c.halfExtent.z, 1e-5f);
    }
    // Faces do not share corners, as each needs its own normal: 6 faces x 4 corners = 24 vertices,
    // and 6 faces x 2 triangles x 3 = 36 indices.
    EXPECT_EQ(Mesh::Box({1, 2, 3})->vertices.size(), 24u);
    EXPECT_EQ(Mesh::Box({1, 2, 3})->indices.size(), 36u);
    EXPECT_EQ(Mesh::Plane(4, 6)->vertices.size(), 4u);
    EXPECT_EQ(Mesh::Plane(4, 6)->indices.size(), 6u);
}

TEST_F(MeshTest, OneSharedMeshPerShapeAndSize) {
    using engine::Mesh;
    using engine::MeshShape;
    // Comparing shared pointers compares addresses, so this asks for the very same mesh, not for
    // an equal one.
    EXPECT_EQ(Mesh::Box({1, 2, 3}), Mesh::Box({1, 2, 3}));
    EXPECT_NE(Mesh::Box({1, 2, 3}), Mesh::Box({1, 2, 4}));
    EXPECT_NE(Mesh::Capsule(0.5f, 2.0f), Mesh::Cylinder(0.5f, 2.0f));
    EXPECT_NE(Mesh::Sphere(1.0f, 8), Mesh::Sphere(1.0f, 16));

    // A part's size names the same meshes.
    EXPECT_EQ(Mesh::OfShape(MeshShape::Box, {1, 2, 3}), Mesh::Box({1, 2, 3}));
    // The size holds full widths while the builders take radii: x = 2 gives radius 1. The 9s stand
    // on axes that the shape must ignore.
    EXPECT_EQ(Mesh::OfShape(MeshShape::Sphere, {2, 9, 9}), Mesh::Sphere(1.0f));
    EXPECT_EQ(Mesh::OfShape(MeshShape::Capsule, {1, 3, 9}), Mesh::Capsule(0.5f, 3.0f));
    EXPECT_EQ(Mesh::OfShape(MeshShape::Cylinder, {1, 3, 9}), Mesh::Cylinder(0.5f, 3.0f));
    EXPECT_EQ(Mesh::OfShape(MeshShape::Plane, {4, 9, 6}), Mesh::Plane(4.0f, 6.0f));
}

struct TubeCase {
    const char* name;
    std::vector<glm::vec3> points;
    std::vector<glm::vec3> rings;  // the centre of each ring, in order
};

TEST_F(MeshTest, ATubeRingsEachDistinctPointOfItsLineSquareToIt) {
    constexpr float kRadius = 0.1f;
    constexpr int kSides = 6;
    const std::vector<TubeCase> cases{
        {"straight", {{0, 0, 0}, {0, 0, 2}, {0, 0, 4}}, {{0, 0, 0}, {0, 0, 2}, {0, 0, 4}}},
        {"bent, a point repeated",
         {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 2, 0}},
         {{0, 0, 0}, {1, 0, 0}, {1, 2, 0}}},
        {"one point", {{1, 1, 1}, {1, 1, 1}}, {}},
        {"no points", {}, {}},
    };
    for (const TubeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto tube = engine::Mesh::Tube(c.points, kRadius, kSides);
        // The repeated point gets no ring of its own: four points make 3 rings x 6 sides = 18
        // vertices, and the 2 gaps between rings make 2 x 6 x 6 = 72 indices.
        ASSERT_EQ(tube->vertices.size(), c.rings.size() * kSides);
        if (c.rings.empty()) {
            EXPECT_TRUE(tube->indices.empty());
            continue;
        }
        ExpectConsistent(*tube, false);
        EXPECT_EQ(tube->indices.size(), (c.rings.size() - 1) * kSides * 6);
        for (size_t ring = 0; ring < c.rings.size(); ++ring) {
            // The last ring has no next one, so it uses the segment that leads to it. Reading ring
            // - 1 is valid because a tube with any ring has at least two here.
            const glm::vec3 along = ring + 1 < c.rings.size() ? c.rings[ring + 1] - c.rings[ring]
                                                              : c.rings[ring] - c.rings[ring - 1];
            for (int side = 0; side < kSides; ++side) {
                const engine::Vertex& vertex = tube->vertices[ring * kSides + side];
                const glm::vec3 out = vertex.position - c.rings[ring];
                EXPECT_NEAR(glm::length(out), kRadius, 1e-5f) << "ring " << ring;
                EXPECT_NEAR(glm::distance(vertex.normal, out / kRadius), 0.0f, 1e-5f);
                if (ring == 0 || ring + 1 == c.rings.size()) {  // the ends are square to the line
                    EXPECT_NEAR(glm::dot(out, along), 0.0f, 1e-5f) << "ring " << ring;
                }
            }
        }
    }
    // A line that moves needs a new tube each time: tubes are not shared.
    const std::vector<glm::vec3> line{{0, 0, 0}, {0, 0, 1}};
    // Both tubes are alive during the comparison, so a reused address cannot make them look
    // shared.
    EXPECT_NE(engine::Mesh::Tube(line, kRadius), engine::Mesh::Tube(line, kRadius));
}

}  // namespace
