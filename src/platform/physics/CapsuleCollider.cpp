/*
 * Turns a radius, an end-to-end height and an axis into one of Bullet's three capsule shapes, and
 * marks the shape as changed whenever one of them is set.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

#include <glm/common.hpp>

#include "platform/physics/BulletMath.h"

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleAxis direction) {
    direction_ = direction;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const glm::vec3& worldScale) const {
    glm::vec3 scale = glm::abs(worldScale);
    int axis = static_cast<int>(direction_);
    // The cross axes are found by wrapping: for Y, which is 1, they are 2 and 0.
    float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    // Radius 0.5 and height 2 along Y at scale (1, 3, 2) give a radius of 1 and 6 - 2 = 4 between
    // the centres.
    float radius = radius_ * across;
    // Bullet's height is the distance between the centres of the caps.
    float between = std::max(height_ * scale[axis] - 2.0f * radius, 0.0f);
    switch (direction_) {
        case CapsuleAxis::X:
            return std::make_unique<btCapsuleShapeX>(radius, between);
        case CapsuleAxis::Y:
            return std::make_unique<btCapsuleShape>(radius, between);
        case CapsuleAxis::Z:
            return std::make_unique<btCapsuleShapeZ>(radius, between);
    }
    return nullptr;
}

}  // namespace engine
