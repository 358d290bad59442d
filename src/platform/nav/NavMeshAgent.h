#pragma once

#include <cstddef>
#include <optional>

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"

struct dtCrowdAgent;

namespace engine {

// How hard an agent steers round other agents and walls nearby. None is the cheapest: agents only
// push each other apart; use it (or Low) for very large crowds.
enum class NavAvoidance { None, Low, Medium, High };

// Walks its object over the navigation mesh as a member of the crowd. Enabled, it joins the crowd
// where its transform stands (snapped onto the mesh; with no mesh it waits for one); disabled or
// destroyed, it leaves and drops its destination. In the navigation stage of each frame the crowd
// moves it and writes its position, and its facing turns towards where it walks. The public fields
// are read by the crowd every frame.
class NavMeshAgent : public Component {
public:
    float speed = 3.5f;           // metres per second
    float acceleration = 8.0f;    // metres per second squared
    float angularSpeed = 120.0f;  // degrees per second
    // The agent stops once its path has no more than this left.
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    NavAvoidance avoidance = NavAvoidance::Medium;

    // Sends the agent to the point of the mesh nearest `target`; false (and the old destination
    // kept) when the agent is not on the mesh or `target` is not near it. A stopped agent keeps
    // the destination for when it resumes.
    bool SetDestination(const glm::vec3& target);
    // The destination on the mesh; empty without one.
    const std::optional<glm::vec3>& Destination() const { return destination_; }
    // Forgets the destination; the agent slows to a halt.
    void ResetPath();

    // A stopped agent slows to a halt and keeps its destination; resumed, it goes on to it.
    bool IsStopped() const { return stopped_; }
    void SetStopped(bool stopped);

    // Length of the path still ahead, along its corners: 0 without a path; the straight distance
    // while the path is being found; the length it had when the agent stopped or arrived.
    float RemainingDistance() const;
    glm::vec3 Velocity() const;
    // Moves the agent at once to the point of the mesh nearest `position`, dropping its
    // destination; false (the agent left where it was) when that is not near the mesh.
    bool Warp(const glm::vec3& position);

    bool HasPath() const;
    bool PathPending() const;
    // Placed on the mesh and moved by the crowd.
    bool OnNavMesh() const { return crowdIndex_ >= 0; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class NavigationState;

    // Out of the crowd and the registry, destination dropped.
    void Leave();
    // Asks the crowd for a path to the destination unless stopped or arrived; the destination is
    // dropped when it is no longer on the mesh.
    void FollowDestination();
    // Ends the walk here, remembering what was left of it.
    void Halt();
    // After the crowd moved: position, facing and arrival.
    void AfterStep(const dtCrowdAgent& agent, float deltaTime);
    void TurnTowards(const glm::vec3& velocity, float deltaTime);
    const dtCrowdAgent* CrowdAgent() const;

    int crowdIndex_ = -1;
    size_t registryIndex_ = 0;
    bool registered_ = false;
    std::optional<glm::vec3> destination_;
    bool stopped_ = false;
    bool arrived_ = false;
    float heldRemaining_ = 0;  // the path left when the agent stopped or arrived
};

}  // namespace engine
