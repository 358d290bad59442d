#include "platform/engine/Transform.h"

#include "platform/engine/GameObject.h"

namespace engine {

Transform* Transform::Parent() const {
    GameObject* parent = owner_.Parent();
    return parent != nullptr ? &parent->GetTransform() : nullptr;
}

glm::vec3 Transform::Position() const {
    const Transform* parent = Parent();
    if (parent == nullptr) {
        return localPosition;
    }
    return parent->Position() + parent->Rotation() * (parent->localScale * localPosition);
}

void Transform::SetPosition(const glm::vec3& world) {
    const Transform* parent = Parent();
    if (parent == nullptr) {
        localPosition = world;
        return;
    }
    localPosition =
        (glm::inverse(parent->Rotation()) * (world - parent->Position())) / parent->localScale;
}

glm::quat Transform::Rotation() const {
    const Transform* parent = Parent();
    return parent == nullptr ? localRotation : parent->Rotation() * localRotation;
}

void Transform::SetRotation(const glm::quat& world) {
    const Transform* parent = Parent();
    localRotation = parent == nullptr ? world : glm::inverse(parent->Rotation()) * world;
}

}  // namespace engine
