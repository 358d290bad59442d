#pragma once

#include "platform/physics/Collider.h"

namespace engine {

// A box of the given full size along the local axes, scaled per axis.
class BoxCollider final : public Collider {
public:
    explicit BoxCollider(const glm::vec3& size = glm::vec3(1.0f)) : size_(size) {}

    const glm::vec3& Size() const { return size_; }
    void SetSize(const glm::vec3& size);

    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& worldScale) const override;

private:
    glm::vec3 size_;
};

}  // namespace engine
