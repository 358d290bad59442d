#pragma once

#include <string>

#include "shared/SharedTypes.h"

namespace engine {
class GameObject;
}

namespace quillon::adweave {

// The packaged path of the loader overlay for a game orientation.
std::string AdLoaderTemplatePath(shared::Orientation orientation);

// The loader overlay: a full-screen canvas above every screen that blocks input, with a dimmed
// background and a spinner text. Built in the active scene.
engine::GameObject& BuildAdLoader();

// Registers the mediation layer's templates with the current process's resources.
void RegisterAdWeaveTemplates();

}  // namespace quillon::adweave
