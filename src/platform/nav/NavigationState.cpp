/*
 * Owns a process's navigation mesh, its query object and the crowd, and moves the registered
 * agents once per navigation stage. Build replaces the mesh and calls Restart, which sets up a
 * crowd and puts the agents in agents_ back into it. Place and Remove keep an agent's crowdIndex_
 * in line with its crowd slot, while the registry keeps agents that have no slot yet. Step pushes
 * agent settings into the crowd, updates it and hands the results back through AfterStep. Crowd
 * and query both point into the mesh, so they are released before it.
 */
#include "platform/nav/NavigationState.h"

#include <algorithm>
#include <array>
#include <chrono>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/Process.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshBuilder.h"

namespace engine {

namespace {

constexpr int kQueryNodes = 2048;
// Detour's neighbour grid numbers agents in 16 bits.
constexpr int kMaxCrowdAgents = 0xffff;
constexpr int kMaxSurfacePolygons = 16;  // polygons one MoveAlongSurface call may cross
constexpr int kMaxPathCorners = 64;      // corners PathLength follows before it goes straight
constexpr int kRandomAttempts = 8;
// Ranges in agent radii: neighbours and walls considered, how far paths are straightened.
constexpr float kAvoidanceRange = 12.0f;
// Agents that do not avoid look less far: at radius 0.5 they consider neighbours within 1.5 m
// instead of 6 m, which is enough for pushing apart.
constexpr float kPushRange = 3.0f;
constexpr float kPathOptimizationRange = 30.0f;
constexpr float kSeparationWeight = 2.0f;

// Sampling pattern for the velocities an agent tries when avoiding: directions, rings of speeds
// and refinement passes. Higher numbers cost more per agent.
struct AvoidanceQuality {
    unsigned char divisions;
    unsigned char rings;
    unsigned char depth;
};
// Low, Medium, High: adaptive sampling as in Recast's own demo.
constexpr std::array<AvoidanceQuality, 3> kAvoidanceQualities{{{5, 2, 1}, {5, 2, 2}, {7, 3, 3}}};

glm::vec3 ToVec(const float* p) {
    return {p[0], p[1], p[2]};
}

// Length of the walk from `start` through `count` corners.
float CornerPathLength(const float* start, const float* corners, int count) {
    glm::vec3 previous = ToVec(start);
    float length = 0;
    for (int i = 0; i < count; ++i) {
        glm::vec3 corner = ToVec(&corners[i * 3]);
        length += glm::distance(previous, corner);
        previous = corner;
    }
    return length;
}

// Translates the public fields into Detour's form. It runs both when an agent is added and in each
// Step, so a field changed in play takes effect at the next crowd update.
dtCrowdAgentParams ParamsOf(const NavMeshAgent& agent) {
    bool avoids = agent.avoidance != NavAvoidance::None;
    dtCrowdAgentParams params{};
    params.radius = agent.radius;
    params.height = agent.height;
    params.maxAcceleration = agent.acceleration;
    params.maxSpeed = agent.speed;
    params.collisionQueryRange = agent.radius * (avoids ? kAvoidanceRange : kPushRange);
    params.pathOptimizationRange = agent.radius * kPathOptimizationRange;
    params.separationWeight = kSeparationWeight;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (avoids) {
        params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        // None has no sampling set, so the index is shifted by one: Low is 0, Medium 1 and High 2,
        // matching the slots ConfigureAvoidance fills.
        params.obstacleAvoidanceType =
            static_cast<unsigned char>(static_cast<int>(agent.avoidance) - 1);
    }
    return params;
}

}  // namespace

// The stage callback captures this, so the object must stay at its address until the destructor
// removes the hook.
NavigationState::NavigationState()
    : process_(Process::Current()),
      hook_(process_.Stages().Add(FrameStage::Navigation, 0, "Navigation", [this] { Step(); })) {}

NavigationState::~NavigationState() {
    process_.Stages().Remove(hook_);
}

NavigationState& NavigationState::Current() {
    return Process::Current().State<NavigationState>();
}

bool NavigationState::Build(const NavGeometry& geometry, const NavBuildSettings& settings) {
    auto started = std::chrono::steady_clock::now();
    // The old mesh goes first, so a failed build leaves none rather than a stale one. Agents keep
    // their destinations, which Restart sends to the new crowd.
    Clear();
    NavMeshBuild build = BuildNavMesh(geometry, settings);
    NavMeshQueryPtr query(build.mesh ? dtAllocNavMeshQuery() : nullptr);
    if (query && dtStatusFailed(query->init(build.mesh.get(), kQueryNodes))) {
        query.reset();
        build.error = "the mesh query could not be created";
    }
    if (!query) {
        LogError(fmt::format("Navigation mesh could not be built: {0}", build.error));
        return false;
    }
    mesh_ = std::move(build.mesh);
    query_ = std::move(query);
    // Clear leaves capacity_ alone, so a crowd that had grown comes back at its grown size.
    Restart(capacity_);
    std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - started;
    LogInfo(fmt::format("Navigation mesh built in {0:.1f} ms: {1} triangles in, {2} polygons",
                        elapsed.count(), geometry.TriangleCount(), build.polygons));
    return true;
}

void NavigationState::Clear() {
    // Indices are reset along with the crowd; otherwise OnNavMesh would stay true and agents would
    // reach for a crowd that is gone.
    for (const Ref<NavMeshAgent>& agent : agents_) {
        if (agent) {
            agent->crowdIndex_ = -1;
        }
    }
    crowd_.reset();
    query_.reset();
    mesh_.reset();
}

std::optional<NavPoint> NavigationState::Nearest(const glm::vec3& point, float maxDistance) const {
    // The negated test turns away NaN as well as negative distances.
    if (!query_ || !(maxDistance >= 0)) {
        return std::nullopt;
    }
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    NavPoint nearest;
    dtStatus status =
        query_->findNearestPoly(&point.x, extents, &filter_, &nearest.polygon, &nearest.position.x);
    // The search succeeds with polygon 0 when nothing is in the box. The box also reaches past
    // maxDistance at its corners: with a limit of 2, a point offset by 1.5 on both x and z lies
    // inside it but is 2.12 away and is refused.
    if (dtStatusFailed(status) || nearest.polygon == 0 ||
        glm::distance(point, nearest.position) > maxDistance) {
        return std::nullopt;
    }
    return nearest;
}

std::optional<glm::vec3> NavigationState::RandomPointInRadius(const glm::vec3& center,
                                                              float radius) const {
    std::optional<NavPoint> start = Nearest(center, kNavSnapDistance);
    if (!start || !(radius >= 0)) {
        return std::nullopt;
    }
    // Detour picks a polygon that reaches into the circle and a point anywhere in it: points
    // outside the radius are drawn again, and the last one pulled back in along the ground.
    std::optional<glm::vec3> last;
    for (int attempt = 0; attempt < kRandomAttempts; ++attempt) {
        dtPolyRef polygon = 0;
        glm::vec3 point;
        if (dtStatusFailed(query_->findRandomPointAroundCircle(start->polygon, &start->position.x,
                                                               radius, &filter_, &Random::Value,
                                                               &polygon, &point.x))) {
            break;
        }
        if (glm::distance(point, start->position) <= radius) {
            return point;
        }
        last = point;
    }
    if (!last) {
        return std::nullopt;
    }
    // The last point lies further out than the radius, so the difference is never zero and can be
    // normalised. With radius 5 and a point 8 away, the target is 5 along the same line;
    // MoveAlongSurface then puts it on the ground and stops it at walls.
    glm::vec3 inward = start->position + glm::normalize(*last - start->position) * radius;
    return MoveAlongSurface(start->position, inward);
}

glm::vec3 NavigationState::MoveAlongSurface(const glm::vec3& from, const glm::vec3& to) const {
    std::optional<NavPoint> start = Nearest(from, kNavSnapDistance);
    if (!start) {
        return to;
    }
    std::array<dtPolyRef, kMaxSurfacePolygons> visited{};
    int visitedCount = 0;
    glm::vec3 result;
    if (dtStatusFailed(query_->moveAlongSurface(start->polygon, &start->position.x, &to.x, &filter_,
                                                &result.x, visited.data(), &visitedCount,
                                                kMaxSurfacePolygons))) {
        return to;
    }
    // Detour slides the point across polygons without fitting its height to the ground, so the
    // height is taken from the last polygon visited, where the move ended. If that lookup fails,
    // the y from the move stays.
    float height = 0;
    if (visitedCount > 0 &&
        dtStatusSucceed(query_->getPolyHeight(visited[visitedCount - 1], &result.x, &height))) {
        result.y = height;
    }
    return result;
}

float NavigationState::PathLength(const dtCrowdAgent& agent) const {
    // The crowd keeps each agent's next corners; when they reach the end of the path they give its
    // length without another search.
    if (agent.ncorners > 0 && (agent.cornerFlags[agent.ncorners - 1] & DT_STRAIGHTPATH_END) != 0) {
        return CornerPathLength(agent.npos, agent.cornerVerts, agent.ncorners);
    }
    const dtPathCorridor& corridor = agent.corridor;
    std::array<float, kMaxPathCorners * 3> corners{};
    int count = 0;
    // This only straightens the corridor the crowd already found and searches for no new route. On
    // failure count stays 0 and the length is 0.
    query_->findStraightPath(agent.npos, corridor.getTarget(), corridor.getPath(),
                             corridor.getPathCount(), corners.data(), nullptr, nullptr, &count,
                             kMaxPathCorners);
    float length = CornerPathLength(agent.npos, corners.data(), count);
    // A full buffer may mean the path was cut short, so the rest is added as a straight line,
    // making the result a lower bound. If the path ended at exactly the last corner, this adds
    // practically nothing.
    if (count == kMaxPathCorners) {
        length += glm::distance(ToVec(&corners[(count - 1) * 3]), ToVec(corridor.getTarget()));
    }
    return length;
}

void NavigationState::SetCrowdSettings(const NavCrowdSettings& settings) {
    settings_ = settings;
    // Forgets earlier growth. Without a mesh, the next Build passes this 0 to Restart, which
    // raises it to initialCapacity.
    capacity_ = 0;
    if (mesh_) {
        Restart(settings_.initialCapacity);
    }
}

int NavigationState::CrowdAgentCount() const {
    int count = 0;
    for (int i = 0; crowd_ && i < capacity_; ++i) {
        count += crowd_->getAgent(i)->active ? 1 : 0;
    }
    return count;
}

// The agent joins the list before Place, because a full crowd is rebuilt there from agents_ and
// would otherwise leave the newcomer out. Without a mesh, Place fails and the agent waits in the
// list.
void NavigationState::Register(NavMeshAgent& agent) {
    agent.registryIndex_ = agents_.size();
    agent.registered_ = true;
    agents_.emplace_back(agent);
    Place(agent, agent.GetTransform().Position());
}

void NavigationState::Unregister(NavMeshAgent& agent) {
    Remove(agent);
    size_t index = agent.registryIndex_;
    // The last entry fills the gap, so removal needs no search or shifting. Removing index 1 of 4
    // moves entry 3 to index 1, and its registryIndex_ must follow or its own removal would hit
    // the wrong entry. The list order is not kept.
    agents_[index] = agents_.back();
    if (NavMeshAgent* moved = agents_[index].Get()) {
        moved->registryIndex_ = index;
    }
    agents_.pop_back();
    agent.registered_ = false;
}

// The point is looked up before the agent leaves its slot, so a position off the mesh changes
// nothing.
bool NavigationState::Place(NavMeshAgent& agent, const glm::vec3& position) {
    std::optional<NavPoint> point = crowd_ ? Nearest(position, kNavSnapDistance) : std::nullopt;
    if (!point) {
        return false;
    }
    Remove(agent);
    // Set before addAgent because Restart places agents by their transforms: on a full crowd this
    // is how the new position gets through.
    agent.GetTransform().SetPosition(point->position);
    dtCrowdAgentParams params = ParamsOf(agent);
    int index = crowd_->addAgent(&point->position.x, &params);
    // Doubling is capped, so 128 becomes 256 but 40000 becomes 65535. Restart calls Place again
    // for each agent, but makes room for the whole registry up to the cap, so the nested calls do
    // not keep growing the crowd.
    if (index < 0 && capacity_ < kMaxCrowdAgents) {
        // Full: a crowd with twice the room places every agent, this one too, where it stands.
        Restart(std::min(capacity_ * 2, kMaxCrowdAgents));
        return agent.OnNavMesh();
    }
    if (index < 0) {
        LogError(fmt::format("Navigation crowd is full: {0} agents", capacity_));
        return false;
    }
    agent.crowdIndex_ = index;
    return true;
}

// Does no harm to an agent without a slot. Freeing a slot does not renumber the others, so their
// indices stay valid.
void NavigationState::Remove(NavMeshAgent& agent) {
    if (agent.crowdIndex_ >= 0 && crowd_) {
        crowd_->removeAgent(agent.crowdIndex_);
    }
    agent.crowdIndex_ = -1;
}

void NavigationState::Restart(int capacity) {
    // The request is raised to fit both the settings and the registry: asked for 0 with an initial
    // capacity of 128 and 300 agents, it becomes 300.
    capacity = std::clamp(
        std::max({capacity, settings_.initialCapacity, static_cast<int>(agents_.size())}), 1,
        kMaxCrowdAgents);
    // Velocities are saved first because init discards the old slots. Indices are cleared in the
    // same pass, since Place starts with Remove, and a stale index could free a slot in the new
    // crowd that was just given to another agent.
    std::vector<glm::vec3> velocities(agents_.size(), glm::vec3(0.0f));
    for (size_t i = 0; i < agents_.size(); ++i) {
        if (const dtCrowdAgent* placed = agents_[i] ? agents_[i]->CrowdAgent() : nullptr) {
            velocities[i] = ToVec(placed->vel);
        }
        if (agents_[i]) {
            agents_[i]->crowdIndex_ = -1;
        }
    }
    if (!crowd_) {
        crowd_.reset(dtAllocCrowd());
    }
    if (!crowd_ || !crowd_->init(capacity, settings_.maxAgentRadius, mesh_.get())) {
        LogError(fmt::format("Navigation crowd could not be created for {0} agents", capacity));
        crowd_.reset();
        // With no crowd, Place refuses agents until a later Build or SetCrowdSettings starts one.
        capacity_ = 0;
        return;
    }
    capacity_ = capacity;
    // Has to follow init, which resets the avoidance sets to Detour's defaults.
    ConfigureAvoidance();
    for (size_t i = 0; i < agents_.size(); ++i) {
        NavMeshAgent* agent = agents_[i].Get();
        if (agent != nullptr && Place(*agent, agent->GetTransform().Position())) {
            // A freshly added agent has no velocity and no target, so both are given back here;
            // stopped or arrived agents get no new target.
            std::copy_n(&velocities[i].x, 3, crowd_->getEditableAgent(agent->crowdIndex_)->vel);
            agent->FollowDestination();
        }
    }
}

void NavigationState::ConfigureAvoidance() {
    for (size_t i = 0; i < kAvoidanceQualities.size(); ++i) {
        // Starts from a copy of the current set, so fields not assigned below keep Detour's
        // values.
        dtObstacleAvoidanceParams params = *crowd_->getObstacleAvoidanceParams(static_cast<int>(i));
        params.velBias = 0.5f;
        params.adaptiveDivs = kAvoidanceQualities[i].divisions;
        params.adaptiveRings = kAvoidanceQualities[i].rings;
        params.adaptiveDepth = kAvoidanceQualities[i].depth;
        crowd_->setObstacleAvoidanceParams(static_cast<int>(i), &params);
    }
}

void NavigationState::Step() {
    float deltaTime = static_cast<float>(Time::deltaTime());
    // With no time passed, nothing moves and the transforms are left as they are.
    if (!crowd_ || deltaTime <= 0) {
        return;
    }
    for (const Ref<NavMeshAgent>& agent : agents_) {
        if (agent && agent->OnNavMesh()) {
            dtCrowdAgentParams params = ParamsOf(*agent);
            crowd_->updateAgentParameters(agent->crowdIndex_, &params);
        }
    }
    crowd_->update(deltaTime, nullptr);
    // Results are read in a second pass, after the whole crowd has moved. An agent that halts here
    // has its target reset for the next update.
    for (const Ref<NavMeshAgent>& agent : agents_) {
        if (agent && agent->OnNavMesh()) {
            agent->AfterStep(*crowd_->getAgent(agent->crowdIndex_), deltaTime);
        }
    }
}

}  // namespace engine
