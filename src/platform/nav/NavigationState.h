#pragma once

#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/FrameStages.h"
#include "platform/engine/Ref.h"
#include "platform/nav/DetourHandles.h"
#include "platform/nav/NavBuildSettings.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/Navigation.h"

namespace engine {

class NavMeshAgent;
class Process;

// A point on the mesh and the polygon it lies on.
struct NavPoint {
    dtPolyRef polygon = 0;
    glm::vec3 position{0.0f};
};

// Points this close to the mesh count as on it when agents are placed, warped or sent.
inline constexpr float kNavSnapDistance = 5.0f;

// The mesh, its query, the crowd and the enabled agents of one process. Runs the crowd in the
// navigation stage.
class NavigationState {
public:
    NavigationState();
    ~NavigationState();
    NavigationState(const NavigationState&) = delete;
    NavigationState& operator=(const NavigationState&) = delete;

    static NavigationState& Current();

    bool Build(const NavGeometry& geometry, const NavBuildSettings& settings);
    void Clear();
    bool HasMesh() const { return mesh_ != nullptr; }

    std::optional<NavPoint> Nearest(const glm::vec3& point, float maxDistance) const;
    std::optional<glm::vec3> RandomPointInRadius(const glm::vec3& center, float radius) const;
    glm::vec3 MoveAlongSurface(const glm::vec3& from, const glm::vec3& to) const;
    // The length of an agent's path from where it stands to its end, corner by corner.
    float PathLength(const dtCrowdAgent& agent) const;

    void SetCrowdSettings(const NavCrowdSettings& settings);
    int CrowdCapacity() const { return capacity_; }
    int CrowdAgentCount() const;
    dtCrowd* Crowd() const { return crowd_.get(); }

    // An enabled agent: placed on the mesh if there is one.
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    // Places a registered agent at the point of the mesh nearest `position`; false when that is
    // not near the mesh.
    bool Place(NavMeshAgent& agent, const glm::vec3& position);
    void Remove(NavMeshAgent& agent);

private:
    // A new crowd of at least `capacity` on the current mesh, every registered agent placed
    // where it stands.
    void Restart(int capacity);
    void ConfigureAvoidance();
    void Step();

    Process& process_;
    StageHookId hook_;
    NavMeshPtr mesh_;
    NavMeshQueryPtr query_;
    CrowdPtr crowd_;
    dtQueryFilter filter_;
    NavCrowdSettings settings_;
    int capacity_ = 0;
    std::vector<Ref<NavMeshAgent>> agents_;
};

}  // namespace engine
