#pragma once

#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"

class btCollisionShape;

namespace engine {

inline constexpr int kLayerCount = 32;
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

// A shape in the collision world, placed by its object's transform. It takes part while it is
// enabled and its object is active. Two colliders touch when at least one is a trigger, their
// layers collide and the shapes overlap; then both objects get OnTriggerEnter, OnTriggerStay each
// fixed step, and OnTriggerExit. Colliders that are not triggers are solid geometry for queries.
class Collider : public Component {
public:
    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    int Layer() const { return layer_; }
    // 0 to 31; any other value is logged and ignored.
    void SetLayer(int layer);
    // Offset of the shape from the object's origin, in local units.
    const glm::vec3& Center() const { return center_; }
    void SetCenter(const glm::vec3& center);

    // Bullet's shape for this collider at a world scale.
    virtual std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& worldScale) const = 0;

protected:
    // Subclasses call it when a size changes.
    void ShapeChanged() { ++shapeVersion_; }

private:
    friend class CollisionWorld;

    void OnEnable() override;
    void OnDisable() override;

    bool isTrigger_ = false;
    int layer_ = 0;
    glm::vec3 center_{0.0f};
    // Bumped when the shape or the pair filter (trigger, layer) changes; the world compares them.
    uint32_t shapeVersion_ = 0;
    uint32_t filterVersion_ = 0;
    uint64_t id_ = 0;  // given by the world on first entry; orders contacts
    bool inWorld_ = false;
};

}  // namespace engine
