#pragma once

#include <string>

#include "shared/SharedTypes.h"

namespace engine {
class GameObject;
}

namespace quillon::adweave {

// The packaged path of the spotlight screen for a game orientation.
std::string SpotlightAdTemplatePath(shared::Orientation orientation);

// The spotlight screen "SpotlightAd": a full-screen canvas above every screen with its video
// player, the video surface ("Video"), a glare decoration ("Glare"), the game's title ("Title")
// and the play button ("PlayButton"). Built in the active scene.
engine::GameObject& BuildSpotlightAd();

// Registers both orientations' spotlight templates with the current process's resources.
void RegisterSpotlightAdTemplates();

}  // namespace quillon::adweave
