#pragma once

namespace engine {
class GameObject;
}

namespace quillon::lumen {
class LUM_GameController;
}

namespace lasso {

struct LooksRecord;

// Makes `rider` (under "GamePlay/Players") a mounted rider: the mount's riding and life, the
// throw with its held and thrown rope, the horse and rider, both wearing the saved look:
//   <rider>/Horse/Model, <rider>/Rider/Model (its "Rope" is the held rope),
//   <rider>/ThrowRope (animator, "Throw" clip), <rider>/ThrowRope/Loop (trigger, Rope).
void BuildRider(engine::GameObject& rider, const LooksRecord& looks);

// Hands every rider's throw the screen's throw button, its pressed look and the health bar:
// "Canvas/ThrowButton", "Canvas/ThrowButtonPressed", "Canvas/HealthBar/Fill" under `root`.
void ConnectRiderControls(engine::GameObject& root, quillon::lumen::LUM_GameController& controller);

}  // namespace lasso
