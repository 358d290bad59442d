/*
 * Registers its message name on waking, so a call by name ends in the same method as a direct
 * call.
 */
#include "gameplay/DeActiveSelf.h"

#include "platform/engine/GameObject.h"

namespace lasso {

void DeActiveSelf::Awake() {
    HandleMessage("DeActiveSelfFun", [this](const engine::MessageArg&) { DeActiveSelfFun(); });
}

void DeActiveSelf::DeActiveSelfFun() {
    GetGameObject().SetActive(false);
}

}  // namespace lasso
