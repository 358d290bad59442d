#pragma once

#include "platform/physics/Collider.h"

namespace engine {

// A sphere; under a non-uniform scale the radius takes the largest axis.
class SphereCollider final : public Collider {
public:
    explicit SphereCollider(float radius = 0.5f) : radius_(radius) {}

    float Radius() const { return radius_; }
    void SetRadius(float radius);

    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& worldScale) const override;

private:
    float radius_;
};

}  // namespace engine
