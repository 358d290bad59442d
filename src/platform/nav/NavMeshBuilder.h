#pragma once

#include <string>

#include "platform/nav/DetourHandles.h"
#include "platform/nav/NavBuildSettings.h"
#include "platform/nav/NavGeometry.h"

namespace engine {

// A single-tile navigation mesh, or why there is none.
struct NavMeshBuild {
    NavMeshPtr mesh;  // empty when the build failed
    int polygons = 0;
    std::string error;  // set when the build failed
};

// Voxelises the geometry with Recast and turns the walkable surface into a Detour mesh.
NavMeshBuild BuildNavMesh(const NavGeometry& geometry, const NavBuildSettings& settings);

}  // namespace engine
