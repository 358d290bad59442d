#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include <glm/vec2.hpp>

#include "platform/engine/GameObject.h"
#include "platform/io/EnumNames.h"

namespace engine {

class Button;
class Graphic;
class InputField;
class Slider;

enum class UiResult { Done, NotFound, NotThatKindOfView, Inactive, NotInteractable, Blocked };

template <>
struct EnumNames<UiResult> {
    static constexpr std::array<std::pair<UiResult, std::string_view>, 6> names{{
        {UiResult::Done, "Done"},
        {UiResult::NotFound, "NotFound"},
        {UiResult::NotThatKindOfView, "NotThatKindOfView"},
        {UiResult::Inactive, "Inactive"},
        {UiResult::NotInteractable, "NotInteractable"},
        {UiResult::Blocked, "Blocked"},
    }};
};

// Acts on views by object path ("MainMenu/Canvas/PlayButton") as a person would. An action
// reaches its view only if the view is found, of the right kind, active and enabled,
// interactable, and not covered by a blocker; otherwise nothing happens and the result says why.
//
// Blocking. A view's canvas is its nearest ancestor (or itself) with a Canvas. A blocker is an
// active, enabled Graphic with raycastTarget that
//  - fills its canvas: its own RectTransform is stretched, and so is every RectTransform between
//    it and the canvas object (objects without one are skipped; a graphic on the canvas object
//    itself fills it);
//  - is in no canvas group with blocksRaycasts off (groups are read upwards from its object, up
//    to and including one with ignoreParentGroups);
//  - is not on the view's object, one of its ancestors or one of its descendants.
// It covers the view when its canvas has a higher sortingOrder than the view's, or when both are
// on the same canvas and it comes later in depth-first hierarchy order (drawn on top). Canvases
// with equal sortingOrder do not cover each other; a view outside any canvas is never covered.
class UiDriver {
public:
    // Button: its click listeners run.
    static UiResult Click(std::string_view path);
    // Slider: SetValue, so the value is clamped and listeners run on a change.
    static UiResult Drag(std::string_view path, float value);
    // InputField: the typed text replaces the field's text (focus selects it all), cut to the
    // character limit; value-changed listeners run on a change.
    static UiResult Type(std::string_view path, const std::string& text);
    // InputField: editing ends (return pressed); end-edit listeners run.
    static UiResult Submit(std::string_view path);

    // The same actions on a view already found (a pointer landed on it), under the same rules.
    static UiResult Click(Button& button);
    static UiResult Drag(Slider& slider, float value);
    static UiResult Type(InputField& field, const std::string& text);
    static UiResult Submit(InputField& field);
    // A click of a pointer at `point` (screen pixels, y down) on a screen of `screenSize`: the
    // button UiLayout::ViewAt finds there is clicked by the rules above. NotFound when no
    // selectable lies there, NotThatKindOfView when the one there is no button.
    static UiResult ClickAt(glm::vec2 point, glm::vec2 screenSize);

    // The view of that kind on the object at the path; nullptr if either is missing.
    template <class View>
    static View* Find(std::string_view path);

    // The first blocker, in hierarchy order, that covers the view; nullptr if none does.
    static const Graphic* FindBlocker(const Component& view);

    // One line for logs and automation: kind, path, active, interactable (and what blocks it),
    // text, value, fill, colour, anchors, anchored position, size — whatever the object has.
    static std::string Describe(std::string_view path);
};

template <class View>
View* UiDriver::Find(std::string_view path) {
    GameObject* object = FindObject(path);
    return object == nullptr ? nullptr : object->GetComponent<View>();
}

}  // namespace engine
