/*
 * Polls the named input each frame and sends a press through the UI driver, so the driver's click
 * rules apply to keys too.
 */
#include "gameplay/ButtonShortcut.h"

#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiDriver.h"

namespace lasso {

void ButtonShortcut::Update() {
    if (!engine::Input::GetButtonDown(buttonName)) {
        return;
    }
    if (auto* button = GetComponent<engine::Button>()) {
        engine::UiDriver::Click(*button);
    }
}

}  // namespace lasso
