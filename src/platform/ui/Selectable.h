#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace engine {

// A view a person can act on. It accepts input only while its object is active, it is enabled
// and interactable, and every canvas group above it (up to one that ignores its parents) is
// interactable.
class Selectable : public Component {
public:
    bool interactable = true;
    bool IsInteractable() const;
};

class Button : public Selectable {
public:
    Event<> onClick;
    // What a click does once it reached the button: its listeners run.
    void Press() { onClick.Raise(); }
};

class Slider : public Selectable {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Event<float> onValueChanged;

    float Value() const { return value_; }
    // Clamps (and rounds, for whole numbers); the listeners run when the value changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // 0..1 along the slider.
    float NormalizedValue() const;

private:
    float Constrain(float value) const;
    float value_ = 0;
};

class InputField : public Selectable {
public:
    int characterLimit = 0;  // in characters (UTF-8 code points); 0: no limit
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& Text() const { return text_; }
    // Replaces the text (cut to the limit); the listeners of onValueChanged run on a change.
    void SetText(const std::string& text);
    // Editing ended (focus left, or return pressed).
    void EndEdit() { onEndEdit.Raise(text_); }

private:
    std::string text_;
};

}  // namespace engine
