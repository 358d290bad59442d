#pragma once

#include "platform/physics/Collider.h"

namespace engine {

enum class CapsuleAxis { X, Y, Z };

// A capsule along a local axis; `height` runs end to end, caps included, and is never less than
// the diameter. Under a non-uniform scale the radius takes the larger of the two cross axes.
class CapsuleCollider final : public Collider {
public:
    explicit CapsuleCollider(float radius = 0.5f, float height = 2.0f,
                             CapsuleAxis direction = CapsuleAxis::Y)
        : radius_(radius), height_(height), direction_(direction) {}

    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    CapsuleAxis Direction() const { return direction_; }
    void SetDirection(CapsuleAxis direction);

    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& worldScale) const override;

private:
    float radius_;
    float height_;
    CapsuleAxis direction_;
};

}  // namespace engine
