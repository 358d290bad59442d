#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

namespace lasso {

class MountDamage;

// A catchable animal: wanders on the navigation mesh, flees from or charges the mount when it
// comes near, attacks it in range, and once caught is pulled to the mount and removed there.
class AnimalController : public engine::Component {
public:
    float wanderRadius = 10;
    float wanderTimer = 5;
    float walkSpeed = 1.5f;
    float runSpeed = 5;
    bool CanAttack = false;
    bool CanFlee = true;
    engine::Ref<MountDamage> player;
    float playerDetectDistance = 10;
    float attackDistance = 2;
    float NextAttackWait = 2;
    float LerpSmoothness = 0.002f;
    engine::Ref<engine::Animator> anim;
    bool isFlee = false;
    bool isAttack = false;
    bool isHunted = false;
    engine::Ref<engine::NavMeshAgent> agent;
    float timer = 0;
    std::string CapturedParticles;  // template path

    static constexpr float kAttackDamage = 15;
    static constexpr float kArrivalDistance = 4;

    // A random point within `dist` of `origin`, moved to the nearest point of the navigation mesh
    // within `dist`; `origin` itself when the mesh has none there. `layermask` -1 searches every
    // area (the mesh has one).
    static glm::vec3 RandomNavSphere(const glm::vec3& origin, float dist, int layermask);
    // The share of the remaining distance a caught animal covers in a frame of `deltaTime`
    // seconds: `smoothness` / (1/60) per frame at 60 frames a second, the same per second at any
    // frame rate, 0 for a frame of no time.
    static float PullFraction(float smoothness, float deltaTime);

protected:
    void OnEnable() override;
    void Update() override;

private:
    bool MountDown() const;
    void Wander(float deltaTime);
    void StopMoving();
    void CheckMount();
    void Flee();
    void Charge();
    void Attack();
    void Pull(float deltaTime);
    void ReleaseFromAgent();
    void SetGait(bool moving, float speed);
    void InvokeToResetAttack() { isAttack = false; }
};

}  // namespace lasso
