/*
 * Performs clicks, drags and typing on views under the conditions a person's input would meet, and
 * describes views as text. The path overloads go through ActOn, which finds the object and its
 * component, and then call the overload that takes the view. That one goes through Act, which asks
 * Reach whether input gets to the view and runs the action only on Done. FindBlocker supplies the
 * last of Reach's checks by visiting the world's components and testing the graphics with Covers.
 * Describe uses the same checks but changes nothing.
 */
#include "platform/ui/UiDriver.h"

#include <vector>

#include <fmt/format.h>
#include <glm/vec2.hpp>

#include "platform/engine/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiLayout.h"

namespace engine {

namespace {

const Canvas* CanvasOf(const GameObject& object) {
    for (const GameObject* node = &object; node != nullptr; node = node->Parent()) {
        if (const auto* canvas = node->GetComponent<Canvas>(); canvas != nullptr) {
            return canvas;
        }
    }
    return nullptr;
}

bool IsAncestorOrSelf(const GameObject& ancestor, const GameObject& object) {
    for (const GameObject* node = &object; node != nullptr; node = node->Parent()) {
        if (node == &ancestor) {
            return true;
        }
    }
    return false;
}

// The canvas object must be the object itself or one of its ancestors, since the walk ends only
// there or at a rectangle that fails. Covers ensures this by passing the canvas that CanvasOf
// found from the same object.
bool FillsCanvas(const GameObject& object, const GameObject& canvasObject) {
    for (const GameObject* node = &object; node != &canvasObject; node = node->Parent()) {
        const auto* rect = node->GetComponent<RectTransform>();
        // A missing RectTransform rules out the graphic's own object but is passed over on the
        // objects between it and the canvas.
        if (rect == nullptr ? node == &object : !rect->IsStretched()) {
            return false;
        }
    }
    return true;
}

// Whether the graphic is a blocker over the view; `drawnAfter`: it comes later in hierarchy order.
bool Covers(const Graphic& graphic, const GameObject& view, const Canvas& viewCanvas,
            bool drawnAfter) {
    const GameObject& object = graphic.GetGameObject();
    // The family test keeps a button's own background or label from counting as its blocker.
    if (!graphic.raycastTarget || !graphic.IsActiveAndEnabled() || IsAncestorOrSelf(object, view) ||
        IsAncestorOrSelf(view, object)) {
        return false;
    }
    const Canvas* canvas = CanvasOf(object);
    if (canvas == nullptr || !FillsCanvas(object, canvas->GetGameObject()) ||
        !CanvasGroup::Allows(object, &CanvasGroup::blocksRaycasts)) {
        return false;
    }
    // Hierarchy order decides only within one canvas; between two canvases a strictly higher
    // sortingOrder is needed, so 1 covers 0 but 0 does not cover 0.
    return canvas == &viewCanvas ? drawnAfter : canvas->sortingOrder > viewCanvas.sortingOrder;
}

UiResult Reach(const Selectable& view) {
    // Must come before the next check: IsInteractable is also false for an inactive view, which
    // would then be reported as NotInteractable.
    if (!view.IsActiveAndEnabled()) {
        return UiResult::Inactive;
    }
    if (!view.IsInteractable()) {
        return UiResult::NotInteractable;
    }
    return UiDriver::FindBlocker(view) == nullptr ? UiResult::Done : UiResult::Blocked;
}

template <class View, class Action>
UiResult Act(View& view, Action action) {
    // The result is settled before the action runs, and the view is not touched afterwards. Done
    // therefore means that the input reached the view, not that something changed: dragging a
    // slider to the value it already has is Done, though no listener runs.
    UiResult result = Reach(view);
    if (result == UiResult::Done) {
        action(view);
    }
    return result;
}

// The view of that kind at the path, acted on by `act`.
template <class View, class ViewAction>
UiResult ActOn(std::string_view path, ViewAction act) {
    GameObject* object = FindObject(path);
    if (object == nullptr) {
        return UiResult::NotFound;
    }
    View* view = object->GetComponent<View>();
    return view == nullptr ? UiResult::NotThatKindOfView : act(*view);
}

std::string_view KindOf(const GameObject& object) {
    // The order matters where an object has several of these components: a button that also
    // carries an Image is called a Button.
    if (object.GetComponent<Button>() != nullptr) {
        return "Button";
    }
    if (object.GetComponent<Slider>() != nullptr) {
        return "Slider";
    }
    if (object.GetComponent<InputField>() != nullptr) {
        return "InputField";
    }
    if (object.GetComponent<Image>() != nullptr) {
        return "Image";
    }
    return object.GetComponent<Text>() != nullptr ? "Text" : "Object";
}

std::string Pair(glm::vec2 v) {
    return fmt::format("({0}, {1})", v.x, v.y);
}

// The text a person reads on the view: a field's text, else its own or its label's.
const std::string* ShownText(const GameObject& object) {
    // A field's own text wins even when it is empty, so a label below the field is not mistaken
    // for its content. The returned pointer refers into the component and is good only as long as
    // that lives.
    if (const auto* field = object.GetComponent<InputField>(); field != nullptr) {
        return &field->Text();
    }
    const auto* text = object.GetComponent<Text>();
    if (text == nullptr) {
        text = object.GetComponentInChildren<Text>(true);
    }
    return text == nullptr ? nullptr : &text->text;
}

void DescribeInput(const Selectable& view, std::vector<std::string>& parts) {
    parts.emplace_back(view.IsInteractable() ? "interactable" : "not interactable");
    // Asked apart from the interactable state, so a view that is both switched off and covered
    // shows both.
    if (const Graphic* blocker = UiDriver::FindBlocker(view); blocker != nullptr) {
        parts.push_back(fmt::format("blocked by {0}", blocker->GetGameObject().Path()));
    }
}

void DescribeContent(const GameObject& object, std::vector<std::string>& parts) {
    if (const std::string* text = ShownText(object); text != nullptr) {
        // The debug format quotes and escapes the text, so a newline in it does not break the
        // one-line description.
        parts.push_back(fmt::format("text {0:?}", *text));
    }
    if (const auto* slider = object.GetComponent<Slider>(); slider != nullptr) {
        parts.push_back(fmt::format("value {0} in [{1}, {2}]", slider->Value(), slider->minValue,
                                    slider->maxValue));
    }
    if (const auto* image = object.GetComponent<Image>(); image != nullptr) {
        parts.push_back(fmt::format("fill {0}", image->fillAmount));
    }
    if (const auto* graphic = object.GetComponent<Graphic>(); graphic != nullptr) {
        const Color& c = graphic->color;
        parts.push_back(fmt::format("color ({0}, {1}, {2}, {3})", c.r, c.g, c.b, c.a));
    }
}

void DescribeRect(const GameObject& object, std::vector<std::string>& parts) {
    if (const auto* rect = object.GetComponent<RectTransform>(); rect != nullptr) {
        parts.push_back(
            fmt::format("anchors {0}-{1}", Pair(rect->anchorMin), Pair(rect->anchorMax)));
        parts.push_back(fmt::format("position {0}", Pair(rect->anchoredPosition)));
        parts.push_back(fmt::format("size {0}", Pair(rect->sizeDelta)));
    }
}

}  // namespace

UiResult UiDriver::Click(std::string_view path) {
    return ActOn<Button>(path, [](Button& button) { return Click(button); });
}

UiResult UiDriver::Drag(std::string_view path, float value) {
    return ActOn<Slider>(path, [value](Slider& slider) { return Drag(slider, value); });
}

UiResult UiDriver::Type(std::string_view path, const std::string& text) {
    return ActOn<InputField>(path, [&text](InputField& field) { return Type(field, text); });
}

UiResult UiDriver::Submit(std::string_view path) {
    return ActOn<InputField>(path, [](InputField& field) { return Submit(field); });
}

UiResult UiDriver::Click(Button& button) {
    return Act(button, [](Button& view) { view.Press(); });
}

UiResult UiDriver::Drag(Slider& slider, float value) {
    return Act(slider, [value](Slider& view) { view.SetValue(value); });
}

UiResult UiDriver::Type(InputField& field, const std::string& text) {
    return Act(field, [&text](InputField& view) { view.SetText(text); });
}

UiResult UiDriver::Submit(InputField& field) {
    return Act(field, [](InputField& view) { view.EndEdit(); });
}

UiResult UiDriver::ClickAt(glm::vec2 point, glm::vec2 screenSize) {
    // Finding the view under the pointer does not replace the checks: Click still runs them, so
    // the result can also be Inactive, NotInteractable or Blocked.
    Selectable* view = UiLayout::ViewAt(point, screenSize);
    if (view == nullptr) {
        return UiResult::NotFound;
    }
    auto* button = dynamic_cast<Button*>(view);
    return button == nullptr ? UiResult::NotThatKindOfView : Click(*button);
}

const Graphic* UiDriver::FindBlocker(const Component& view) {
    const GameObject& viewObject = view.GetGameObject();
    const Canvas* viewCanvas = CanvasOf(viewObject);
    // Without a canvas there is no drawing order to compare against, so nothing can cover the
    // view.
    if (viewCanvas == nullptr) {
        return nullptr;
    }
    const Graphic* blocker = nullptr;
    bool viewPassed = false;
    World::VisitAll(true, [&](Component& component) {
        // Turns true at the view itself and stays so, which makes it mean "drawn after the view"
        // for later components. This rests on the visit following hierarchy order. It is updated
        // before the test so that each graphic is judged by its own position.
        viewPassed = viewPassed || &component == &view;
        const auto* graphic = dynamic_cast<const Graphic*>(&component);
        if (graphic != nullptr && Covers(*graphic, viewObject, *viewCanvas, viewPassed)) {
            blocker = graphic;
        }
        // Returning false ends the visit at the first blocker, so a later one cannot replace it.
        return blocker == nullptr;
    });
    return blocker;
}

std::string UiDriver::Describe(std::string_view path) {
    const GameObject* object = FindObject(path);
    if (object == nullptr) {
        return fmt::format("nothing at {0}", path);
    }
    std::vector<std::string> parts{object->ActiveInHierarchy() ? "active" : "inactive"};
    // Selectable is the common base, so buttons, sliders and input fields all get the input part;
    // a plain image or text goes without it.
    if (const auto* view = object->GetComponent<Selectable>(); view != nullptr) {
        DescribeInput(*view, parts);
    }
    DescribeContent(*object, parts);
    DescribeRect(*object, parts);
    return fmt::format("{0} {1}: {2}", KindOf(*object), object->Path(), fmt::join(parts, ", "));
}

}  // namespace engine
