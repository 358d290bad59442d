#pragma once

#include "game/ContentRecords.h"

namespace engine {
class GameObject;
}

namespace lasso {

// The template an animal's capture burst is made from.
inline constexpr const char* kCapturedParticlesPath = "Effects/CapturedParticles";

// An animal of `kind` at its spawn under `parent`: named by the kind's object name, tagged
// "Animal", with a navigation agent, a capsule trigger, an animator, its model and its
// controller.
engine::GameObject& BuildAnimal(engine::GameObject& parent, const AnimalKindRecord& kind,
                                const AnimalSpawnRecord& spawn);

// Registers the capture burst's template.
void RegisterCapturedParticles();

}  // namespace lasso
