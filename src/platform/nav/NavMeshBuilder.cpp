/*
 * Turns level triangles into a single-tile Detour navigation mesh by way of Recast's voxel
 * pipeline. BuildNavMesh checks the input, converts metres to cells, and has BuildPolygons
 * rasterise, filter, erode and outline the walkable surface before CreateDetourMesh packs the
 * result. Each stage needs the output of the one before, and the first failure ends the build with
 * a message in NavMeshBuild::error. The Recast intermediates live in RecastPtr handles, so early
 * returns free them. The rcConfig made at the start supplies the cell sizes to the stages, which
 * keeps their units consistent.
 */
#include "platform/nav/NavMeshBuilder.h"

#include <cmath>
#include <memory>
#include <vector>

#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <fmt/format.h>

namespace engine {

namespace {

// One deleter with an overload per Recast type, because each type has its own free function; plain
// delete would bypass Recast's allocator.
struct RecastFree {
    void operator()(rcHeightfield* field) const { rcFreeHeightField(field); }
    void operator()(rcCompactHeightfield* field) const { rcFreeCompactHeightfield(field); }
    void operator()(rcContourSet* contours) const { rcFreeContourSet(contours); }
    void operator()(rcPolyMesh* mesh) const { rcFreePolyMesh(mesh); }
    void operator()(rcPolyMeshDetail* detail) const { rcFreePolyMeshDetail(detail); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

// Keeps Recast's last error message, so a failed step can say why.
class BuildContext : public rcContext {
public:
    BuildContext() : rcContext(true) {}
    const std::string& LastError() const { return lastError_; }

protected:
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        // Warnings and progress messages are dropped, so a later one cannot replace the error that
        // explains a failure.
        if (category == RC_LOG_ERROR) {
            lastError_.assign(message, static_cast<size_t>(length));
        }
    }

private:
    std::string lastError_;
};

// Fixed parts of the build, as Recast's own samples choose them.
constexpr float kMaxEdgeLength = 12.0f;          // metres
constexpr float kMaxSimplificationError = 1.3f;  // cells
// Region areas count cells, so their size on the ground changes with the cell size: 64 cells of
// 0.5 m cover 16 square metres. Isolated regions below this are discarded, while those below
// kMergeRegionCells are joined to a neighbour where possible.
constexpr int kMinRegionCells = 8 * 8;
constexpr int kMergeRegionCells = 20 * 20;
constexpr int kVerticesPerPolygon = DT_VERTS_PER_POLYGON;
constexpr float kDetailSampleCells = 6.0f;
constexpr float kDetailMaxErrorCells = 1.0f;

// An empty result means the input can be used. This must run before MakeConfig and TriangleAreas,
// which take vertices.front(): one index that passes the range check proves there is a vertex.
std::string CheckSettings(const NavGeometry& geometry, const NavBuildSettings& settings) {
    if (geometry.TriangleCount() == 0) {
        return "the level has no triangles";
    }
    if (geometry.indices.size() != geometry.surfaces.size() * 3) {
        return "triangle indices and surfaces do not match";
    }
    for (int index : geometry.indices) {
        if (index < 0 || index >= static_cast<int>(geometry.vertices.size())) {
            return fmt::format("triangle index {0} is out of range", index);
        }
    }
    // Written as a negated conjunction so that NaN, which fails every comparison, is rejected too.
    // Radius and climb may be zero.
    if (!(settings.cellSize > 0 && settings.cellHeight > 0 && settings.agentHeight > 0 &&
          settings.agentRadius >= 0 && settings.agentMaxClimb >= 0)) {
        return "cell sizes and agent height must be positive";
    }
    return {};
}

rcConfig MakeConfig(const NavGeometry& geometry, const NavBuildSettings& settings) {
    rcConfig config{};
    config.cs = settings.cellSize;
    config.ch = settings.cellHeight;
    config.walkableSlopeAngle = settings.agentMaxSlope;
    // Rounding goes against the agent, so the voxel grid never grants more room than it needs.
    // With cs 0.5 and ch 0.25, a height of 1.8 m gives 8 cells (7.2 up), a climb of 0.4 m gives 1
    // (1.6 down) and a radius of 0.6 m gives 2 (1.2 up).
    config.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / config.ch));
    config.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / config.ch));
    config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / config.cs));
    config.maxEdgeLen = static_cast<int>(kMaxEdgeLength / config.cs);
    config.maxSimplificationError = kMaxSimplificationError;
    config.minRegionArea = kMinRegionCells;
    config.mergeRegionArea = kMergeRegionCells;
    config.maxVertsPerPoly = kVerticesPerPolygon;
    config.detailSampleDist = kDetailSampleCells * config.cs;
    config.detailSampleMaxError = kDetailMaxErrorCells * config.ch;
    const float* vertices = &geometry.vertices.front().x;
    // The grid size is derived from these bounds, so they have to be computed first.
    rcCalcBounds(vertices, static_cast<int>(geometry.vertices.size()), config.bmin, config.bmax);
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
    return config;
}

// Ground triangles flat enough to walk on are walkable; everything else only blocks.
std::vector<unsigned char> TriangleAreas(const NavGeometry& geometry, const rcConfig& config,
                                         BuildContext& context) {
    std::vector<unsigned char> areas(geometry.surfaces.size(), RC_NULL_AREA);
    rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, &geometry.vertices.front().x,
                            static_cast<int>(geometry.vertices.size()), geometry.indices.data(),
                            geometry.TriangleCount(), areas.data());
    // Recast marks by slope alone, so the flat top of an obstacle comes out walkable and has to be
    // cleared afterwards. The triangle is still rasterised as solid.
    for (size_t i = 0; i < areas.size(); ++i) {
        if (geometry.surfaces[i] == NavSurface::Obstacle) {
            areas[i] = RC_NULL_AREA;
        }
    }
    return areas;
}

// The walkable surface as Recast's polygon mesh and its detail mesh; false with a reason in the
// context on failure.
bool BuildPolygons(const NavGeometry& geometry, const rcConfig& config, BuildContext& context,
                   rcPolyMesh& polygons, rcPolyMeshDetail& detail) {
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin,
                                       config.bmax, config.cs, config.ch)) {
        return false;
    }
    std::vector<unsigned char> areas = TriangleAreas(geometry, config, context);
    if (!rcRasterizeTriangles(&context, &geometry.vertices.front().x,
                              static_cast<int>(geometry.vertices.size()), geometry.indices.data(),
                              areas.data(), geometry.TriangleCount(), *solid,
                              config.walkableClimb)) {
        return false;
    }
    // The order matters: this filter makes low obstacles walkable when they rise from walkable
    // ground by no more than the climb, and it can undo the ledge filter if run after it. The next
    // two then remove spans beside drops and spans with too little headroom.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> compact(rcAllocCompactHeightfield());
    if (!compact || !rcBuildCompactHeightfield(&context, config.walkableHeight,
                                               config.walkableClimb, *solid, *compact)) {
        return false;
    }
    // The compact field holds what the later steps need, so the voxel spans can be released before
    // those steps allocate more.
    solid.reset();
    // Eroding by the agent's radius before regions are formed lets Detour treat the agent as a
    // point: a position on the mesh already keeps that distance from walls. The region step reads
    // the distance field, so that is built in between.
    if (!rcErodeWalkableArea(&context, config.walkableRadius, *compact) ||
        !rcBuildDistanceField(&context, *compact) ||
        !rcBuildRegions(&context, *compact, 0, config.minRegionArea, config.mergeRegionArea)) {
        return false;
    }
    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&context, *compact, config.maxSimplificationError,
                                      config.maxEdgeLen, *contours)) {
        return false;
    }
    // The detail mesh samples its heights from the compact field, which therefore has to stay
    // alive until here.
    return rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, polygons) &&
           rcBuildPolyMeshDetail(&context, polygons, *compact, config.detailSampleDist,
                                 config.detailSampleMaxError, detail);
}

NavMeshPtr CreateDetourMesh(const rcConfig& config, const NavBuildSettings& settings,
                            rcPolyMesh& polygons, const rcPolyMeshDetail& detail) {
    // Detour's filter matches polygons by their flags, and a polygon with none set is refused by
    // it.
    for (int i = 0; i < polygons.npolys; ++i) {
        polygons.flags[i] = polygons.areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
    }
    dtNavMeshCreateParams params{};
    params.verts = polygons.verts;
    params.vertCount = polygons.nverts;
    params.polys = polygons.polys;
    params.polyAreas = polygons.areas;
    params.polyFlags = polygons.flags;
    params.polyCount = polygons.npolys;
    params.nvp = polygons.nvp;
    params.detailMeshes = detail.meshes;
    params.detailVerts = detail.verts;
    params.detailVertsCount = detail.nverts;
    params.detailTris = detail.tris;
    params.detailTriCount = detail.ntris;
    // These three are in metres, unlike the fields of the same names in rcConfig, which count
    // cells.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    rcVcopy(params.bmin, polygons.bmin);
    rcVcopy(params.bmax, polygons.bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    // Detour copies the arrays into one block of its own, so the Recast meshes may be freed once
    // this returns.
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        return nullptr;
    }
    // The mesh owns the data once it holds it as its tile.
    NavMeshPtr mesh(dtAllocNavMesh());
    // Until init succeeds the block still belongs to this function, hence the explicit dtFree on
    // failure.
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return nullptr;
    }
    return mesh;
}

}  // namespace

NavMeshBuild BuildNavMesh(const NavGeometry& geometry, const NavBuildSettings& settings) {
    NavMeshBuild build;
    build.error = CheckSettings(geometry, settings);
    if (!build.error.empty()) {
        return build;
    }
    rcConfig config = MakeConfig(geometry, settings);
    BuildContext context;
    RecastPtr<rcPolyMesh> polygons(rcAllocPolyMesh());
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    // A failed allocation of one of the holders logs nothing, so the general message covers the
    // case where the context has no error.
    if (!polygons || !detail || !BuildPolygons(geometry, config, context, *polygons, *detail)) {
        build.error = context.LastError().empty() ? "Recast could not build the polygons"
                                                  : context.LastError();
        return build;
    }
    // Recast can succeed and yield no polygons, for instance when all the ground is too steep.
    // Checking here gives a clearer reason than the failure Detour would report.
    if (polygons->npolys == 0) {
        build.error = "no walkable ground";
        return build;
    }
    build.mesh = CreateDetourMesh(config, settings, *polygons, *detail);
    if (!build.mesh) {
        build.error = "Detour could not create the mesh";
        return build;
    }
    build.polygons = polygons->npolys;
    return build;
}

}  // namespace engine
