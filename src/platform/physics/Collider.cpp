/*
 * Enters a collider into the current process's world while it is enabled, and records changes as
 * version numbers that the world compares when it syncs, so the setters do not touch Bullet.
 */
#include "platform/physics/Collider.h"

#include <fmt/format.h>

#include "platform/engine/Log.h"
#include "platform/physics/CollisionWorld.h"

namespace engine {

void Collider::SetTrigger(bool trigger) {
    if (isTrigger_ != trigger) {
        isTrigger_ = trigger;
        ++filterVersion_;
    }
}

void Collider::SetLayer(int layer) {
    if (layer < 0 || layer >= kLayerCount) {
        LogWarning(fmt::format("Collider layer {0} on {1} is out of range 0-31; kept {2}", layer,
                               GetGameObject().Path(), layer_));
        return;
    }
    if (layer_ != layer) {
        layer_ = layer;
        ++filterVersion_;
    }
}

void Collider::SetCenter(const glm::vec3& center) {
    center_ = center;
    ShapeChanged();
}

void Collider::OnEnable() {
    CollisionWorld::Current().Add(*this);
}

void Collider::OnDisable() {
    // The world clears this flag when it is destroyed, so a collider disabled after that does not
    // ask for a world again.
    if (inWorld_) {
        CollisionWorld::Current().Remove(*this);
    }
}

}  // namespace engine
