/*
 * Static front for the navigation state of the current process: each call looks up
 * NavigationState::Current() and forwards to it, so this class holds no data and the calls follow
 * whichever process is current.
 */
#include "platform/nav/Navigation.h"

#include "platform/nav/NavigationState.h"

namespace engine {

bool Navigation::Build(const NavGeometry& geometry, const NavBuildSettings& settings) {
    return NavigationState::Current().Build(geometry, settings);
}

void Navigation::Clear() {
    NavigationState::Current().Clear();
}

bool Navigation::HasMesh() {
    return NavigationState::Current().HasMesh();
}

// The polygon reference that Nearest also finds is dropped here, since it has meaning only
// together with the mesh it came from; callers get the bare position.
std::optional<glm::vec3> Navigation::SamplePosition(const glm::vec3& point, float maxDistance) {
    std::optional<NavPoint> nearest = NavigationState::Current().Nearest(point, maxDistance);
    return nearest ? std::optional(nearest->position) : std::nullopt;
}

std::optional<glm::vec3> Navigation::RandomPointInRadius(const glm::vec3& center, float radius) {
    return NavigationState::Current().RandomPointInRadius(center, radius);
}

glm::vec3 Navigation::MoveAlongSurface(const glm::vec3& from, const glm::vec3& to) {
    return NavigationState::Current().MoveAlongSurface(from, to);
}

void Navigation::SetCrowdSettings(const NavCrowdSettings& settings) {
    NavigationState::Current().SetCrowdSettings(settings);
}

int Navigation::CrowdCapacity() {
    return NavigationState::Current().CrowdCapacity();
}

int Navigation::CrowdAgentCount() {
    return NavigationState::Current().CrowdAgentCount();
}

}  // namespace engine
