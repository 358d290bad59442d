/*
 * Turns the mount first and then moves it along its new facing, both scaled by frame time. The
 * navigation surface limits each step, and a dead mount skips the whole update.
 */
#include "gameplay/MountController.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "gameplay/MountDamage.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/nav/Navigation.h"

namespace lasso {

void MountController::Awake() {
    if (!damage) {
        damage = GetComponent<MountDamage>();
    }
}

float MountController::SpeedFor(float vertical) const {
    if (vertical > gallopAxis) {
        return gallopSpeed * vertical;
    }
    // With the defaults, 0.25 gives 1.5 metres per second, 0.5 gives 3 and -1 is held at -3, while
    // 0.6 gallops at 5.4. The lower bound of 0.01 avoids dividing by zero.
    return walkSpeed * std::clamp(vertical / std::max(gallopAxis, 0.01f), -1.0f, 1.0f);
}

void MountController::Update() {
    if (damage && damage->death) {
        return;
    }
    const auto deltaTime = static_cast<float>(engine::Time::deltaTime());
    engine::Transform& transform = GetTransform();
    const float turn = engine::Input::GetAxis("Horizontal") * turnSpeed * deltaTime;
    // Multiplying from the left turns about the world's vertical axis, whatever the mount's tilt.
    transform.SetRotation(glm::angleAxis(glm::radians(turn), glm::vec3(0, 1, 0)) *
                          transform.Rotation());
    const float speed = SpeedFor(engine::Input::GetAxis("Vertical"));
    if (speed == 0.0f) {
        return;
    }
    const glm::vec3 from = transform.Position();
    transform.SetPosition(
        engine::Navigation::MoveAlongSurface(from, from + transform.Forward() * speed * deltaTime));
}

}  // namespace lasso
