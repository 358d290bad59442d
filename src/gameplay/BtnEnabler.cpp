/*
 * Forwards the named animation message to the player, which ends the throw; with no player set it
 * does nothing.
 */
#include "gameplay/BtnEnabler.h"

#include "gameplay/PlayerController.h"

namespace lasso {

void BtnEnabler::Awake() {
    HandleMessage("EnableBtn", [this](const engine::MessageArg&) { EnableBtn(); });
}

void BtnEnabler::EnableBtn() {
    if (player) {
        player->TurnOnRopeBtn();
    }
}

}  // namespace lasso
