/*
 * Hands out shared, immutable meshes, building the geometry on the first request for a shape and
 * its dimensions. The builders for fixed shapes pack their arguments into a key and go through one
 * cache held in the current process's state; tubes bypass it. Callers with equal arguments
 * therefore share one mesh.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <functional>
#include <map>
#include <tuple>

#include "platform/engine/Process.h"
#include "platform/render/MeshShapes.h"

namespace engine {

namespace {

constexpr int kRoundSegments = 24;

// The process's meshes by shape and dimensions.
struct MeshCache {
    using Key = std::tuple<MeshShape, float, float, float>;
    // Dimensions compare exactly, so sizes that differ by a rounding error get separate meshes.
    // Entries are not evicted here, and NaN must stay out because it breaks the map's ordering.
    std::map<Key, std::shared_ptr<const Mesh>> meshes;
};

// `build` runs only on a miss and before this returns, so the callers' lambdas may capture their
// arguments by reference.
std::shared_ptr<const Mesh> Cached(MeshCache::Key key, const std::function<Mesh()>& build) {
    auto& meshes = Process::Current().State<MeshCache>().meshes;
    auto found = meshes.find(key);
    if (found == meshes.end()) {
        found = meshes.emplace(key, std::make_shared<const Mesh>(build())).first;
    }
    return found->second;
}

}  // namespace

std::shared_ptr<const Mesh> Mesh::Box(const glm::vec3& size) {
    return Cached({MeshShape::Box, size.x, size.y, size.z}, [&] { return shapes::Box(size); });
}

std::shared_ptr<const Mesh> Mesh::Sphere(float radius, int segments) {
    // Clamped before the key is made: requests for 2 and 3 segments share one entry.
    segments = std::max(segments, 3);
    return Cached({MeshShape::Sphere, radius, static_cast<float>(segments), 0.0f},
                  [&] { return shapes::Sphere(radius, segments); });
}

std::shared_ptr<const Mesh> Mesh::Capsule(float radius, float height) {
    // The segment count is a constant and so needs no place in the key.
    return Cached({MeshShape::Capsule, radius, height, 0.0f},
                  [&] { return shapes::Capsule(radius, height, kRoundSegments); });
}

std::shared_ptr<const Mesh> Mesh::Cylinder(float radius, float height) {
    return Cached({MeshShape::Cylinder, radius, height, 0.0f},
                  [&] { return shapes::Cylinder(radius, height, kRoundSegments); });
}

std::shared_ptr<const Mesh> Mesh::Plane(float width, float depth) {
    return Cached({MeshShape::Plane, width, depth, 0.0f},
                  [&] { return shapes::Plane(width, depth); });
}

std::shared_ptr<const Mesh> Mesh::Tube(std::span<const glm::vec3> points, float radius, int sides) {
    return std::make_shared<const Mesh>(shapes::Tube(points, radius, sides));
}

// Sizes are full extents, so diameters are halved: a capsule of size (1, 2, 1) gets radius 0.5 and
// height 2.
std::shared_ptr<const Mesh> Mesh::OfShape(MeshShape shape, const glm::vec3& size) {
    switch (shape) {
        case MeshShape::Box:
            return Box(size);
        case MeshShape::Sphere:
            return Sphere(size.x * 0.5f);
        case MeshShape::Capsule:
            return Capsule(size.x * 0.5f, size.y);
        case MeshShape::Cylinder:
            return Cylinder(size.x * 0.5f, size.y);
        case MeshShape::Plane:
            return Plane(size.x, size.z);
    }
    // Reached only by a value outside the enumerators.
    return Box(size);
}

}  // namespace engine
