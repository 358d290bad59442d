#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/Collider.h"

namespace engine {

// Whether a query sees trigger colliders; by default it sees only solid ones.
enum class QueryTriggers { Ignore, Collide };

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

// Queries on the current process's colliders, as placed by their transforms now, and the layer
// collision matrix of trigger contacts. Layer masks have bit n for layer n.
class Physics {
public:
    // The nearest collider along the ray within maxDistance; false when none (or no direction).
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        uint32_t layerMask = kAllLayers,
                        QueryTriggers triggers = QueryTriggers::Ignore);
    // Colliders whose shapes overlap the sphere or box, in the order they were first enabled.
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                                uint32_t layerMask = kAllLayers,
                                                QueryTriggers triggers = QueryTriggers::Ignore);
    static std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                             const glm::quat& rotation = glm::quat(1, 0, 0, 0),
                                             uint32_t layerMask = kAllLayers,
                                             QueryTriggers triggers = QueryTriggers::Ignore);

    // Contacts between colliders on these layers stop (from the next fixed step) or resume.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
};

}  // namespace engine
