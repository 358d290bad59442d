#pragma once

#include <memory>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

namespace engine {

// Owning handles of Detour objects, freed with Detour's own functions.
struct DetourFree {
    void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
    void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
    void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, DetourFree>;
using NavMeshQueryPtr = std::unique_ptr<dtNavMeshQuery, DetourFree>;
using CrowdPtr = std::unique_ptr<dtCrowd, DetourFree>;

// Polygon flag of every walkable polygon; Detour's default filter passes only flagged polygons.
inline constexpr unsigned short kWalkableFlag = 1;

}  // namespace engine
