#pragma once

#include <cstddef>
#include <vector>

#include "game/ContentRecords.h"

namespace engine {
class GameObject;
}

namespace quillon::lumen {
class LUM_GameController;
}

namespace lasso {

// Builds the gameplay screen under `root` as "Canvas/..." and hands its parts to the controller:
// the timer, objective, nine counters, pause, throw and health views, the tutorial overlay, the
// brief, pause, level-complete, level-failed and game-complete panels with their buttons, one
// reward label per reward rule and the game-over reason.
void BuildGamePlayCanvas(engine::GameObject& root, quillon::lumen::LUM_GameController& controller,
                         size_t rewardLabels);

// The tutorial's cards under "Canvas/TutorialPanel" of `root`, hidden: "Card<n>" with its
// "InstructionText" and "OkButton".
std::vector<engine::GameObject*> BuildTutorialCards(engine::GameObject& root,
                                                    const TutorialRecord& record);

}  // namespace lasso
