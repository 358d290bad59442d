/*
 * Builds a sphere from the radius and the scale's largest magnitude: radius 0.5 at scale (1, -4,
 * 2) becomes 2.
 */
#include "platform/physics/SphereCollider.h"

#include <glm/common.hpp>

#include "platform/physics/BulletMath.h"

namespace engine {

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const glm::vec3& worldScale) const {
    glm::vec3 scale = glm::abs(worldScale);
    return std::make_unique<btSphereShape>(radius_ * glm::max(scale.x, glm::max(scale.y, scale.z)));
}

}  // namespace engine
