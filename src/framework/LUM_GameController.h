#pragma once

#include "platform/engine/Component.h"

namespace quillon::lumen {

// The gameplay scene's level controller, as the session reaches it: the level-end check and the
// player switch. The scene tags its object "GameController".
class LUM_GameController : public engine::Component {
public:
    // Ends the level when its objectives are done or it was lost; reasonIndex picks the
    // game-over reason shown.
    virtual void CheckLevelStatus(int reasonIndex) = 0;
    // Switches to player `index` (1-based), hiding the current one when `active` is true.
    virtual void SwitchPlayer(int index, bool active) = 0;
};

}  // namespace quillon::lumen
