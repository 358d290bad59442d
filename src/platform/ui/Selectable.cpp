/*
 * Decides whether a view takes input and keeps slider values and field texts within their limits.
 * SetValue and SetText first bring the input within its limit, then compare the result with what
 * is stored. Only a difference is stored and then raised, so a listener already reads the new
 * state.
 */
#include "platform/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"

namespace engine {

namespace {

// Bytes taken by the first `count` characters of UTF-8 text.
size_t PrefixBytes(const std::string& text, size_t count) {
    size_t characters = 0;
    for (size_t end = 0; end < text.size(); ++end) {
        bool startsCharacter = (static_cast<unsigned char>(text[end]) & 0xC0) != 0x80;
        // Stops at the lead byte of the character after the last one kept, so a multi-byte
        // character is never split: "aéb" with a count of 2 returns 3.
        if (startsCharacter && characters++ == count) {
            return end;
        }
    }
    return text.size();
}

}  // namespace

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() &&
           CanvasGroup::Allows(GetGameObject(), &CanvasGroup::interactable);
}

float Slider::Constrain(float value) const {
    // The bounds may come in either order; std::clamp needs the lower one first.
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
    std::string limited =
        characterLimit > 0 ? text.substr(0, PrefixBytes(text, static_cast<size_t>(characterLimit)))
                           : text;
    if (limited == text_) {
        return;
    }
    text_ = std::move(limited);
    onValueChanged.Raise(text_);
}

}  // namespace engine
