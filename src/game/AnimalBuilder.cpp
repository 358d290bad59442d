/*
 * Assembles an animal object from two records: the spawn says where it stands, the kind says how
 * it looks, moves and behaves. It also builds the burst shown on capture, which animals know only
 * by its resource path. RegisterCapturedParticles therefore has to run before a burst is made from
 * that path.
 */
#include "game/AnimalBuilder.h"

#include <glm/gtc/quaternion.hpp>

#include "game/SceneryModel.h"
#include "gameplay/AnimalController.h"
#include "gameplay/HideAfterTime.h"
#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/MeshRenderer.h"

namespace lasso {

namespace {

constexpr double kAttackClipLength = 0.6;

void AddAnimator(engine::GameObject& animal) {
    auto& animator = animal.AddComponent<engine::Animator>();
    animator.AddState("Idle");
    animator.AddState("Attack", engine::AnimationClip{kAttackClipLength});
    animator.AddTransition("Attack", "Attack");
}

// Copies the kind's behaviour values one by one, so a new field of AnimalKindRecord has no effect
// until it is copied here too.
void AddController(engine::GameObject& animal, const AnimalKindRecord& kind) {
    auto& controller = animal.AddComponent<AnimalController>();
    controller.wanderRadius = kind.wanderRadius;
    controller.wanderTimer = kind.wanderTimer;
    controller.walkSpeed = kind.walkSpeed;
    controller.runSpeed = kind.runSpeed;
    controller.CanAttack = kind.CanAttack;
    controller.CanFlee = kind.CanFlee;
    controller.playerDetectDistance = kind.playerDetectDistance;
    controller.attackDistance = kind.attackDistance;
    controller.NextAttackWait = kind.NextAttackWait;
    controller.CapturedParticles = kCapturedParticlesPath;
    // Has to follow the wanderTimer assignment above; placed earlier it would take the
    // controller's own default.
    controller.timer = controller.wanderTimer;
}

engine::GameObject& BuildCapturedParticles() {
    engine::GameObject& burst = engine::GameObject::Create("CapturedParticles");
    const auto sphere = engine::Mesh::Sphere(0.15f, 8);
    for (int i = 0; i < 6; ++i) {
        engine::GameObject& spark = burst.CreateChild("Spark" + std::to_string(i + 1));
        // Six sparks 60 degrees apart form a ring of radius 1 at height 1. Spark2, for example,
        // has i = 1 and stands at about (0.5, 1, 0.87).
        const float angle = glm::radians(60.0f * static_cast<float>(i));
        spark.GetTransform().SetLocalPosition({std::cos(angle), 1.0f, std::sin(angle)});
        auto& renderer = spark.AddComponent<engine::MeshRenderer>();
        renderer.mesh = sphere;
        renderer.SetMaterials({engine::Material{{1.0f, 0.85f, 0.2f, 1.0f}}});
    }
    burst.AddComponent<HideAfterTime>().time = 1;
    return burst;
}

}  // namespace

engine::GameObject& BuildAnimal(engine::GameObject& parent, const AnimalKindRecord& kind,
                                const AnimalSpawnRecord& spawn) {
    engine::GameObject& animal = parent.CreateChild(kind.ObjectName);
    animal.SetTag("Animal");
    animal.GetTransform().SetLocalPosition(spawn.Position);
    // Yaw is stored in degrees and turned into radians for glm, about the vertical axis and
    // relative to the parent.
    animal.GetTransform().SetLocalRotation(
        glm::angleAxis(glm::radians(spawn.Yaw), glm::vec3(0.0f, 1.0f, 0.0f)));
    auto& agent = animal.AddComponent<engine::NavMeshAgent>();
    // The agent starts at walking pace, with the same value the controller receives.
    agent.speed = kind.walkSpeed;
    agent.height = 1.6f;
    auto& capsule =
        animal.AddComponent<engine::CapsuleCollider>(0.6f, 2.0f, engine::CapsuleAxis::Z);
    // A trigger reports contact without blocking, so other bodies can pass through the animal. The
    // capsule lies along Z and is centred one unit above the object's origin.
    capsule.SetTrigger(true);
    capsule.SetCenter({0, 1, 0});
    AddAnimator(animal);
    AddModel(animal, kind.Model);
    AddController(animal, kind);
    return animal;
}

void RegisterCapturedParticles() {
    // The function is handed over, not called here.
    engine::Resources::RegisterTemplate(kCapturedParticlesPath, BuildCapturedParticles);
}

}  // namespace lasso
