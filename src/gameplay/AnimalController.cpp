/*
 * Drives the animal once a frame from a few flags and one shared navigation agent. A hunted animal
 * does nothing but move to the mount, and a dead mount makes it stand still. Otherwise it wanders,
 * checks for arrival and then reacts to a mount in range. Fleeing and charging set the same
 * destination and speed as wandering, so the reaction, which runs last, wins the frame.
 */
#include "gameplay/AnimalController.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "gameplay/MountDamage.h"
#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Message.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/CapsuleCollider.h"

namespace lasso {

namespace {

constexpr float kStopDistance = 0.2f;
constexpr float kWalkGait = 0.2f;
constexpr float kRunGait = 1.0f;
constexpr float kReferenceRate = 60.0f;  // frames a second the smoothness is tuned for

// Draws points in the cube from -1 to 1 until one falls inside the unit sphere, which keeps the
// spread even. About 52% of draws pass, so two tries are usual.
glm::vec3 InsideUnitSphere() {
    for (;;) {
        const glm::vec3 point{engine::Random::Range(-1.0f, 1.0f),
                              engine::Random::Range(-1.0f, 1.0f),
                              engine::Random::Range(-1.0f, 1.0f)};
        if (glm::dot(point, point) <= 1.0f) {
            return point;
        }
    }
}

}  // namespace

glm::vec3 AnimalController::RandomNavSphere(const glm::vec3& origin, float dist,
                                            int /*layermask*/) {
    const glm::vec3 point = origin + InsideUnitSphere() * dist;
    return engine::Navigation::SamplePosition(point, dist).value_or(origin);
}

float AnimalController::PullFraction(float smoothness, float deltaTime) {
    // The default 0.002 gives 0.12, the share for a frame of 1/60 second. The clamp keeps the base
    // of the power below from going negative.
    const float perFrame = std::clamp(smoothness * kReferenceRate, 0.0f, 1.0f);
    if (deltaTime <= 0.0f) {
        return 0.0f;
    }
    // What is left shrinks by the same factor per reference frame: at 0.12, two frames of 1/60
    // second leave 0.88 * 0.88 = 0.7744, and one frame of 1/30 second covers the matching 0.2256.
    return 1.0f - std::pow(1.0f - perFrame, deltaTime * kReferenceRate);
}

void AnimalController::OnEnable() {
    // Set at each enabling, so a value given to the field before then does not last.
    LerpSmoothness = 0.002f;
    agent = GetComponent<engine::NavMeshAgent>();
    anim = GetComponent<engine::Animator>();
    if (!player) {
        player = engine::FindObjectOfType<MountDamage>();
    }
    isFlee = isAttack = isHunted = false;
    // A full timer lets the first update pick a destination at once.
    timer = wanderTimer;
}

void AnimalController::Update() {
    const auto deltaTime = static_cast<float>(engine::Time::deltaTime());
    if (isHunted) {
        Pull(deltaTime);
        return;
    }
    if (MountDown()) {
        StopMoving();
        return;
    }
    Wander(deltaTime);
    // Arrival ends a flight. The wander timer has kept running meanwhile, so a new walk can start
    // on the next frame.
    if (agent && agent->Destination() &&
        glm::distance(GetTransform().Position(), *agent->Destination()) < kStopDistance) {
        StopMoving();
        isFlee = false;
    }
    if (player) {
        CheckMount();
    }
}

// A missing mount counts as not down, so the animal still wanders.
bool AnimalController::MountDown() const {
    return player && player->death;
}

void AnimalController::Wander(float deltaTime) {
    timer += deltaTime;
    if (timer < wanderTimer || isFlee || !agent) {
        return;
    }
    agent->SetStopped(false);
    agent->SetDestination(RandomNavSphere(GetTransform().Position(), wanderRadius, -1));
    agent->speed = walkSpeed;
    timer = 0;
    SetGait(true, kWalkGait);
}

void AnimalController::StopMoving() {
    if (agent) {
        agent->SetStopped(true);
    }
    SetGait(false, 0);
}

void AnimalController::CheckMount() {
    const glm::vec3 mount = player->GetTransform().Position();
    if (glm::distance(GetTransform().Position(), mount) >= playerDetectDistance) {
        return;
    }
    // An animal that can only flee keeps its first destination until it arrives, because isFlee
    // blocks a new pick.
    if (!isFlee && CanFlee) {
        Flee();
    } else if (CanAttack) {
        Charge();
        // The charge has just released the agent; within attack range Attack stops it again in the
        // same frame.
        if (glm::distance(GetTransform().Position(), mount) < attackDistance) {
            Attack();
        }
    }
}

void AnimalController::Flee() {
    if (agent) {
        agent->SetDestination(RandomNavSphere(GetTransform().Position(), wanderRadius, -1));
        agent->SetStopped(false);
        agent->speed = runSpeed;
    }
    isFlee = true;
    SetGait(true, kRunGait);
}

void AnimalController::Charge() {
    const glm::vec3 mount = player->GetTransform().Position();
    if (agent) {
        agent->SetStopped(false);
        agent->SetDestination(mount);
        agent->speed = runSpeed;
    }
    SetGait(true, kRunGait);
    const glm::vec3 here = GetTransform().Position();
    // A mount straight above or below gives no direction to face, so the heading stays. Using the
    // animal's own height keeps it from tilting.
    if (glm::distance(glm::vec3(mount.x, here.y, mount.z), here) > 0.0f) {
        GetTransform().LookAt(glm::vec3(mount.x, here.y, mount.z));
    }
}

void AnimalController::Attack() {
    StopMoving();
    // Called on every frame in range, but isAttack lets one hit through per NextAttackWait
    // seconds.
    if (isAttack) {
        return;
    }
    isAttack = true;
    if (anim) {
        anim->SetTrigger("Attack");
    }
    // MountDamage accepts only a float here and ignores a message of another type.
    engine::SendMessageUpwards(player->GetGameObject(), "getDamaged", kAttackDamage);
    Invoke([this] { InvokeToResetAttack(); }, NextAttackWait);
}

void AnimalController::Pull(float deltaTime) {
    ReleaseFromAgent();
    if (!player) {
        return;
    }
    const glm::vec3 here = GetTransform().Position();
    const glm::vec3 mount = player->GetTransform().Position();
    if (glm::distance(here, mount) < kArrivalDistance) {
        if (!CapturedParticles.empty()) {
            // The quaternion takes w first, so this means no rotation.
            engine::Resources::Instantiate(CapturedParticles, here, glm::quat(1, 0, 0, 0));
        }
        engine::Destroy(GetGameObject());
        return;
    }
    GetTransform().SetPosition(here + (mount - here) * PullFraction(LerpSmoothness, deltaTime));
}

// The crowd no longer writes a caught animal's position.
void AnimalController::ReleaseFromAgent() {
    if (agent && agent->Enabled()) {
        agent->SetEnabled(false);
    }
}

void AnimalController::SetGait(bool moving, float speed) {
    if (anim) {
        anim->SetBool("Moving", moving);
        anim->SetFloat("Speed", speed);
    }
}

}  // namespace lasso
