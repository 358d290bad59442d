/*
 * Subscribes to the object's Button and turns its click into a named input press, so code polling
 * that name needs no separate path for touch.
 */
#include "gameplay/InputButton.h"

#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Selectable.h"

namespace lasso {

void InputButton::Awake() {
    if (auto* button = GetComponent<engine::Button>()) {
        button->onClick.Subscribe(this, &InputButton::Pressed);
    }
}

void InputButton::Pressed() {
    engine::Input::Press(buttonName);
}

}  // namespace lasso
