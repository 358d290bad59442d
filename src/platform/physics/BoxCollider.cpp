#include "platform/physics/BoxCollider.h"

#include <algorithm>

#include <glm/common.hpp>

#include "platform/physics/BulletMath.h"

namespace engine {

void BoxCollider::SetSize(const glm::vec3& size) {
    size_ = size;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const glm::vec3& worldScale) const {
    return MakeBoxShape(0.5f * size_ * glm::abs(worldScale));
}

std::unique_ptr<btCollisionShape> MakeBoxShape(const glm::vec3& half) {
    auto box = std::make_unique<btBoxShape>(ToBullet(half));
    // Bullet rounds the corners by its margin, taken from inside the box: a box thinner than the
    // margin would turn inside out.
    box->setMargin(std::min({box->getMargin(), half.x, half.y, half.z}));
    return box;
}

}  // namespace engine
