#pragma once

#include "framework/session/GameTypes.h"

namespace quillon::lumen {

// Fades to `target`, or through the loading scene, which then loads it.
void FadeToScene(Scenes target, bool throughLoadingScreen);
// Plays the button cue when the sound controller exists.
void PlayButtonSound();

}  // namespace quillon::lumen
