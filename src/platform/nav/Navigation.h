#pragma once

#include <optional>

#include <glm/vec3.hpp>

#include "platform/nav/NavBuildSettings.h"
#include "platform/nav/NavGeometry.h"

namespace engine {

// The crowd that moves every enabled NavMeshAgent. Its capacity is fixed while it runs: when an
// agent finds it full, the crowd is rebuilt with twice the room and every agent re-added where it
// stands, keeping its velocity and destination. Each frame costs per agent slot, so the crowd
// starts small.
struct NavCrowdSettings {
    int initialCapacity = 128;
    float maxAgentRadius = 1.0f;  // largest radius of an agent (neighbour grid, placement)
};

// The current process's navigation mesh and its queries. A point "on the mesh" is one on the
// walkable surface; queries answer nothing (or leave points as they are) without a mesh.
class Navigation {
public:
    // Builds a mesh from the level's ground and obstacles, replacing the previous one, and logs
    // how long it took; every enabled agent is placed on the new mesh where it stands. A failed
    // build is logged as an error and leaves no mesh.
    static bool Build(const NavGeometry& geometry, const NavBuildSettings& settings = {});
    // Removes the mesh; agents wait, unplaced, for the next one.
    static void Clear();
    static bool HasMesh();

    // The nearest point on the mesh no further than `maxDistance` from `point`.
    static std::optional<glm::vec3> SamplePosition(const glm::vec3& point, float maxDistance);
    // A random point on the mesh, reachable from the point nearest `center`, no further than
    // `radius` from it across the ground (the engine's random source decides).
    static std::optional<glm::vec3> RandomPointInRadius(const glm::vec3& center, float radius);
    // Where a mover walking straight from `from` towards `to` ends up when it keeps to the mesh:
    // walls stop it, and it stands on the ground. `to` as it is when `from` is not on the mesh.
    static glm::vec3 MoveAlongSurface(const glm::vec3& from, const glm::vec3& to);

    // Takes effect at once: a running crowd is rebuilt with the new settings.
    static void SetCrowdSettings(const NavCrowdSettings& settings);
    static int CrowdCapacity();
    // Agents the crowd moves now.
    static int CrowdAgentCount();
};

}  // namespace engine
