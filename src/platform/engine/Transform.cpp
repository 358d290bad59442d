/*
 * Stores local values and derives world ones on demand. Setters write a local value and call
 * Invalidate, which marks this transform and its descendants; the next world read runs Refresh,
 * which recomputes from the parent and so climbs as far as needed. World setters convert to local
 * through the parent's current state, so a later move of the parent carries the object along.
 */
#include "platform/engine/Transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/GameObject.h"

namespace engine {

Transform* Transform::Parent() const {
    GameObject* parent = owner_.Parent();
    return parent != nullptr ? &parent->GetTransform() : nullptr;
}

void Transform::Invalidate() {
    // Refresh reads the parent first, so a clean transform has clean ancestors. Stopping at a
    // dirty one relies on that.
    if (dirty_) {
        return;  // descendants were marked with it and have not been read since
    }
    dirty_ = true;
    for (const auto& child : owner_.Children()) {
        child->GetTransform().Invalidate();
    }
}

void Transform::Refresh() const {
    if (!dirty_) {
        return;
    }
    // Applied right to left: scale, rotation, translation. With scale 2, no rotation and position
    // (5, 0, 0), the point (1, 0, 0) lands at (7, 0, 0).
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                      glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
    const Transform* parent = Parent();
    localToWorld_ = parent != nullptr ? parent->LocalToWorld() * local : local;
    // Composed apart from the matrix, where rotation is mixed with scale.
    rotation_ = parent != nullptr ? parent->Rotation() * localRotation_ : localRotation_;
    dirty_ = false;
}

void Transform::SetLocalPosition(const glm::vec3& position) {
    localPosition_ = position;
    Invalidate();
}

void Transform::SetLocalRotation(const glm::quat& rotation) {
    localRotation_ = rotation;
    Invalidate();
}

void Transform::SetLocalScale(const glm::vec3& scale) {
    localScale_ = scale;
    Invalidate();
}

// The reference is to the cache, which a later refresh overwrites.
const glm::mat4& Transform::LocalToWorld() const {
    Refresh();
    return localToWorld_;
}

glm::mat4 Transform::WorldToLocal() const {
    // Needs an invertible matrix, so no zero scale here or in an ancestor.
    return glm::inverse(LocalToWorld());
}

glm::vec3 Transform::Position() const {
    return glm::vec3(LocalToWorld()[3]);
}

void Transform::SetPosition(const glm::vec3& world) {
    const Transform* parent = Parent();
    SetLocalPosition(parent != nullptr ? parent->InverseTransformPoint(world) : world);
}

glm::quat Transform::Rotation() const {
    Refresh();
    return rotation_;
}

void Transform::SetRotation(const glm::quat& world) {
    const Transform* parent = Parent();
    // World rotation is parent times local, so the parent's inverse goes on the left; quaternion
    // products depend on order.
    SetLocalRotation(parent != nullptr ? glm::inverse(parent->Rotation()) * world : world);
}

glm::vec3 Transform::LossyScale() const {
    const glm::mat4& m = LocalToWorld();
    // The world rotation undone, what is left is scale (and shear, which a vector cannot hold).
    glm::mat3 scaleAndShear = glm::mat3_cast(glm::inverse(Rotation())) * glm::mat3(m);
    return {scaleAndShear[0][0], scaleAndShear[1][1], scaleAndShear[2][2]};
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocal() * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& local) const {
    return Rotation() * local;
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
    glm::vec3 direction = target - Position();
    // A target within about 1e-6 units gives no usable direction, so the rotation stays.
    if (glm::dot(direction, direction) < 1e-12f) {
        return;
    }
    direction = glm::normalize(direction);
    glm::vec3 upAxis = up;
    // An up vector almost parallel to the view cannot fix the roll, so another axis stands in.
    // Looking along (0, 1, 0) with the default up gives a dot of 1 and picks z; a view mostly
    // along z picks x.
    if (std::abs(glm::dot(direction, glm::normalize(up))) > 0.9999f) {
        upAxis = std::abs(direction.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    }
    // glm's quatLookAt faces -z; this engine's forward is +z.
    SetRotation(glm::quatLookAtLH(direction, upAxis));
}

}  // namespace engine
