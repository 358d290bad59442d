/*
 * Drives one member of the Detour crowd: a destination becomes a move request, and what the crowd
 * computes is copied back to the transform. New targets go through FollowDestination, which does
 * nothing while the agent is stopped, arrived or off the mesh, so callers may set their flags
 * first and then call it. NavigationState hands out crowdIndex_ and calls AfterStep after a crowd
 * update, which is where arrival is detected. destination_, stopped_ and arrived_ do not depend on
 * the crowd slot, so a rebuilt crowd can pick up the walk again.
 */
#include "platform/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Transform.h"
#include "platform/nav/NavigationState.h"

namespace engine {

namespace {

// Slower than this an agent keeps its facing.
constexpr float kTurnMinSpeed = 0.05f;

glm::vec3 ToVec(const float* p) {
    return {p[0], p[1], p[2]};
}

bool IsPending(unsigned char targetState) {
    return targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// No more than the path left: through the corners the crowd steers by, then straight to the end.
float PathLengthAtLeast(const dtCrowdAgent& agent) {
    glm::vec3 previous = ToVec(agent.npos);
    float length = 0;
    for (int i = 0; i < agent.ncorners; ++i) {
        glm::vec3 corner = ToVec(&agent.cornerVerts[i * 3]);
        length += glm::distance(previous, corner);
        previous = corner;
    }
    // Without the end flag on the last corner, the straight leg to the target can cut across bends
    // further on, which is why the result is a lower bound. With the flag the sum is the whole
    // path.
    bool endSeen =
        agent.ncorners > 0 && (agent.cornerFlags[agent.ncorners - 1] & DT_STRAIGHTPATH_END);
    return endSeen ? length : length + glm::distance(previous, ToVec(agent.corridor.getTarget()));
}

}  // namespace

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    if (!OnNavMesh() || !NavigationState::Current().Nearest(target, kNavSnapDistance)) {
        return false;
    }
    destination_ = target;
    arrived_ = false;
    // No path is sought while stopped, so the straight distance stands in for the remaining
    // length.
    if (stopped_) {
        heldRemaining_ = glm::distance(GetTransform().Position(), target);
    }
    FollowDestination();
    return destination_.has_value();
}

void NavMeshAgent::ResetPath() {
    destination_.reset();
    arrived_ = false;
    if (OnNavMesh()) {
        NavigationState::Current().Crowd()->resetMoveTarget(crowdIndex_);
    }
}

void NavMeshAgent::SetStopped(bool stopped) {
    if (stopped == stopped_) {
        return;
    }
    if (stopped) {
        Halt();
    }
    stopped_ = stopped;
    FollowDestination();
}

float NavMeshAgent::RemainingDistance() const {
    const dtCrowdAgent* agent = CrowdAgent();
    if (!destination_ || agent == nullptr) {
        return 0;
    }
    // The crowd target was reset when the agent halted, so the crowd has no path left to measure.
    if (stopped_ || arrived_) {
        return heldRemaining_;
    }
    if (IsPending(agent->targetState)) {
        return glm::distance(ToVec(agent->npos), *destination_);
    }
    if (agent->targetState == DT_CROWDAGENT_TARGET_VALID) {
        return NavigationState::Current().PathLength(*agent);
    }
    return 0;
}

glm::vec3 NavMeshAgent::Velocity() const {
    const dtCrowdAgent* agent = CrowdAgent();
    return agent != nullptr ? ToVec(agent->vel) : glm::vec3(0.0f);
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
    if (!registered_) {
        return false;
    }
    // Cleared before Place because a full crowd is rebuilt there, and the rebuild calls
    // FollowDestination on the agents it places: with the old destination still set, this one
    // would walk back towards it. A failed Place restores it.
    std::optional<glm::vec3> previous = std::exchange(destination_, std::nullopt);
    if (!NavigationState::Current().Place(*this, position)) {
        destination_ = previous;
        return false;
    }
    arrived_ = false;
    return true;
}

bool NavMeshAgent::HasPath() const {
    const dtCrowdAgent* agent = CrowdAgent();
    return destination_ && agent != nullptr &&
           (stopped_ || arrived_ || agent->targetState == DT_CROWDAGENT_TARGET_VALID);
}

bool NavMeshAgent::PathPending() const {
    const dtCrowdAgent* agent = CrowdAgent();
    return destination_ && agent != nullptr && !stopped_ && !arrived_ &&
           IsPending(agent->targetState);
}

void NavMeshAgent::OnEnable() {
    NavigationState::Current().Register(*this);
}

void NavMeshAgent::OnDisable() {
    Leave();
}

void NavMeshAgent::OnDestroy() {
    Leave();
}

void NavMeshAgent::Leave() {
    if (registered_) {
        NavigationState::Current().Unregister(*this);
    }
    destination_.reset();
    arrived_ = false;
}

void NavMeshAgent::FollowDestination() {
    if (!destination_ || stopped_ || arrived_ || !OnNavMesh()) {
        return;
    }
    NavigationState& navigation = NavigationState::Current();
    std::optional<NavPoint> point = navigation.Nearest(*destination_, kNavSnapDistance);
    if (!point) {
        destination_.reset();
        navigation.Crowd()->resetMoveTarget(crowdIndex_);
        return;
    }
    // The snapped point replaces the requested one, so RemainingDistance and later requests work
    // from a point on the mesh.
    destination_ = point->position;
    navigation.Crowd()->requestMoveTarget(crowdIndex_, point->polygon, &point->position.x);
}

// The remaining distance must be read before the target is reset and before the caller raises
// stopped_ or arrived_, since from then on RemainingDistance returns heldRemaining_ itself. An
// agent stopped after arriving thus keeps the value from its arrival.
void NavMeshAgent::Halt() {
    heldRemaining_ = RemainingDistance();
    if (OnNavMesh()) {
        NavigationState::Current().Crowd()->resetMoveTarget(crowdIndex_);
    }
}

void NavMeshAgent::AfterStep(const dtCrowdAgent& agent, float deltaTime) {
    GetTransform().SetPosition(ToVec(agent.npos));
    TurnTowards(ToVec(agent.vel), deltaTime);
    bool walking =
        destination_ && !stopped_ && !arrived_ && agent.targetState == DT_CROWDAGENT_TARGET_VALID;
    // The cheap lower bound comes first: with a stopping distance of 2 and a bound of 5 the true
    // path cannot be short enough, so PathLength and its possible path search are skipped.
    if (walking && stoppingDistance > 0 && PathLengthAtLeast(agent) <= stoppingDistance &&
        NavigationState::Current().PathLength(agent) <= stoppingDistance) {
        Halt();
        arrived_ = true;
    }
}

void NavMeshAgent::TurnTowards(const glm::vec3& velocity, float deltaTime) {
    if (std::hypot(velocity.x, velocity.z) < kTurnMinSpeed) {
        return;
    }
    Transform& transform = GetTransform();
    glm::vec3 forward = transform.Forward();
    float current = std::atan2(forward.x, forward.z);
    float wanted = std::atan2(velocity.x, velocity.z);
    // The remainder wraps the difference into half a turn either way, so the agent takes the
    // shorter side. From 170 to -170 degrees the raw difference is -340, which becomes 20; at 120
    // degrees per second and a step of 0.05 s the clamp allows 6, giving a yaw of 176.
    float turn = std::remainder(wanted - current, 2.0f * std::numbers::pi_v<float>);
    float maxTurn = glm::radians(angularSpeed) * deltaTime;
    float yaw = current + std::clamp(turn, -maxTurn, maxTurn);
    transform.SetRotation(glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f)));
}

const dtCrowdAgent* NavMeshAgent::CrowdAgent() const {
    return OnNavMesh() ? NavigationState::Current().Crowd()->getAgent(crowdIndex_) : nullptr;
}

}  // namespace engine
