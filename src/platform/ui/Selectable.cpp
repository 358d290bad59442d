#include "platform/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"

namespace engine {

bool Selectable::IsInteractable() const {
    if (!interactable || !IsActiveAndEnabled()) {
        return false;
    }
    for (const GameObject* node = &GetGameObject(); node != nullptr; node = node->Parent()) {
        if (const auto* group = node->GetComponent<CanvasGroup>(); group != nullptr) {
            if (!group->interactable) {
                return false;
            }
            if (group->ignoreParentGroups) {
                break;
            }
        }
    }
    return true;
}

float Slider::Constrain(float value) const {
    float constrained =
        std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
    return wholeNumbers ? std::round(constrained) : constrained;
}

void Slider::SetValue(float value) {
    float constrained = Constrain(value);
    if (constrained == value_) {
        return;
    }
    value_ = constrained;
    onValueChanged.Raise(value_);
}

void Slider::SetValueWithoutNotify(float value) {
    value_ = Constrain(value);
}

float Slider::NormalizedValue() const {
    return maxValue == minValue ? 0.0f : (value_ - minValue) / (maxValue - minValue);
}

void InputField::SetText(const std::string& text) {
    std::string limited = characterLimit > 0 && static_cast<int>(text.size()) > characterLimit
                              ? text.substr(0, static_cast<size_t>(characterLimit))
                              : text;
    if (limited == text_) {
        return;
    }
    text_ = std::move(limited);
    onValueChanged.Raise(text_);
}

}  // namespace engine
