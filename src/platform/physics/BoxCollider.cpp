/*
 * Builds Bullet's box from half extents without sign: a side of 2 at scale -3 gives a half extent
 * of 3.
 */
#include "platform/physics/BoxCollider.h"

#include <glm/common.hpp>

#include "platform/physics/BulletMath.h"

namespace engine {

void BoxCollider::SetSize(const glm::vec3& size) {
    size_ = size;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const glm::vec3& worldScale) const {
    return std::make_unique<btBoxShape>(ToBullet(0.5f * size_ * glm::abs(worldScale)));
}

}  // namespace engine
