/*
 * Assembles a mounted rider from looks, components and a throwable rope, and ties riders to the
 * on-screen controls. BuildRider makes the characters first, because the rope in the rider's hand
 * is looked up inside them, then the PlayerController, which the Rope, BtnEnabler and MountDamage
 * components refer back to. The thrown rope is a child that starts inactive and whose animator
 * moves the loop out and back. ConnectRiderControls is a separate step that needs both the riders
 * and the canvas to exist.
 */
#include "game/RiderBuilder.h"

#include "framework/level/LUM_GameController.h"
#include "game/LookBuilder.h"
#include "game/SceneryModel.h"
#include "gameplay/BtnEnabler.h"
#include "gameplay/MountController.h"
#include "gameplay/MountDamage.h"
#include "gameplay/PlayerController.h"
#include "gameplay/Rope.h"
#include "gameplay/RopeLine.h"
#include "gameplay/RopeRotate.h"
#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/Graphic.h"

namespace lasso {

namespace {

constexpr double kThrowLength = 1.2;  // seconds, out and back
// The trigger is 0.2 larger than the drawn loop of 1.4, so it touches things slightly outside the
// visible rope.
constexpr float kLoopRadius = 1.6f;
constexpr glm::vec3 kRiderSeat{0, 1.1f, 0};
constexpr glm::vec3 kLoopInHand{0.4f, 2.4f, 0.6f};
constexpr float kDrawnLoopRadius = 1.4f;  // the Lasso model's knot sits on it
constexpr engine::Color kRopeColour{0.85f, 0.72f, 0.45f, 1};
constexpr float kRopeWidth = 0.07f;

// The loop flies from the hand out to `reach` metres ahead, low over the ground, and back; at
// the end the button comes back.
engine::AnimationClip ThrowClip(float reach) {
    // The loop is at its farthest at 0.6 s and back in the hand at 1.2 s, where the event also
    // fires. The first and last keys are equal, so the loop ends where BuildThrowRope first placed
    // it.
    engine::PositionTrack loop{
        "Loop",
        {{0, kLoopInHand}, {kThrowLength / 2, {0, 1.0f, reach}}, {kThrowLength, kLoopInHand}}};
    return engine::AnimationClip{kThrowLength, false, {{kThrowLength, "EnableBtn"}}, {loop}};
}

// The rope drawn from the hand out to the loop and round it.
void AddRopeLine(engine::GameObject& throwRope, engine::GameObject& loop,
                 const engine::Ref<engine::GameObject>& hand) {
    auto& line = throwRope.AddComponent<engine::LineRenderer>();
    line.color = kRopeColour;
    line.width = kRopeWidth;
    auto& rope = throwRope.AddComponent<RopeLine>();
    rope.hand = hand;
    rope.loop = loop;
    rope.loopRadius = kDrawnLoopRadius;
}

engine::GameObject& BuildThrowRope(engine::GameObject& rider, PlayerController& player) {
    engine::GameObject& throwRope = rider.CreateChild("ThrowRope");
    engine::GameObject& loop = throwRope.CreateChild("Loop");
    loop.GetTransform().SetLocalPosition(kLoopInHand);
    AddModel(loop, "Models/Lasso");
    AddRopeLine(throwRope, loop, player.handRope);
    loop.AddComponent<engine::SphereCollider>(kLoopRadius).SetTrigger(true);
    auto& rope = loop.AddComponent<Rope>();
    rope.player = player;
    loop.AddComponent<RopeRotate>();

    auto& animator = throwRope.AddComponent<engine::Animator>();
    animator.AddState("Held");
    // The reach is read from the Rope component just added and copied into the clip; a later
    // change of MaxRopeThrow does not move the turning point.
    animator.AddState("Throw", ThrowClip(rope.MaxRopeThrow));
    animator.AddTransition("Throw", "Throw");
    throwRope.AddComponent<BtnEnabler>().player = player;
    // The same constant as the clip's length, which keeps the controller in step with the
    // animation.
    player.throwLength = kThrowLength;
    throwRope.SetActive(false);
    return throwRope;
}

}  // namespace

void BuildRider(engine::GameObject& rider, const LooksRecord& looks) {
    BuildLookCharacter(rider, "Horse", looks.Horse, glm::vec3(0.0f), true);
    BuildLookCharacter(rider, "Rider", looks.Rider, kRiderSeat, true);

    auto& player = rider.AddComponent<PlayerController>();
    // Must come after the Rider character, which holds the rope, and before BuildThrowRope, which
    // passes handRope on to the rope line.
    player.handRope = rider.Find("Rider/Model/Rope");
    player.throwRope = BuildThrowRope(rider, player);
    auto& damage = rider.AddComponent<MountDamage>();
    damage.player = player;
    rider.AddComponent<MountController>().damage = damage;
}

void ConnectRiderControls(engine::GameObject& root,
                          quillon::lumen::LUM_GameController& controller) {
    engine::GameObject* button = root.Find("Canvas/ThrowButton");
    engine::GameObject* pressed = root.Find("Canvas/ThrowButtonPressed");
    engine::GameObject* fill = root.Find("Canvas/HealthBar/Fill");
    for (const auto& rider : controller.Players) {
        // Entries without an object, or whose object has no PlayerController, are skipped. All the
        // others share the same button and bar, and get null for one that was not found.
        if (auto* player = rider.PlayerObject ? rider.PlayerObject->GetComponent<PlayerController>()
                                              : nullptr) {
            player->throwBtn = button;
            player->throwBtnPressed = pressed;
            player->fillBar = fill != nullptr ? fill->GetComponent<engine::Image>() : nullptr;
        }
    }
}

}  // namespace lasso
