#pragma once

namespace lasso {

// Creates the persistent sound controller ("SFXController": a looping music source and a cue
// source, each on its group of the game's mixer) with the clips of "Audio/Sounds", unless one is
// kept already.
void CreateSoundController();

}  // namespace lasso
