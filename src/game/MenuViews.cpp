/*
 * Builds the plain UI pieces the game's screens are assembled from. AddView makes a child with its
 * RectTransform; the text, image, button and panel helpers go through it and then add what is
 * drawn, while AddCanvas sets up its own child. Each helper returns the object or component it
 * made, so a caller can adjust it, hide it or subscribe to it.
 */
#include "game/MenuViews.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace lasso::views {

namespace {

// At 0.85 alpha, 15 percent of what lies beneath still shows through.
constexpr engine::Color kPanelShade{0, 0, 0, 0.85f};
constexpr engine::Color kButtonShade{0.45f, 0.28f, 0.15f, 1};  // saddle leather under white labels

}  // namespace

engine::GameObject& AddView(engine::GameObject& parent, const std::string& name, glm::vec2 position,
                            bool stretched) {
    engine::GameObject& view = parent.CreateChild(name);
    auto& rect = view.AddComponent<engine::RectTransform>();
    if (stretched) {
        // A stretched view follows its parent, so position is ignored here.
        rect.Stretch();
    } else {
        rect.anchoredPosition = position;
        rect.sizeDelta = kBoxSize;
    }
    return view;
}

namespace {

engine::Text& SetText(engine::GameObject& view, std::string text) {
    auto& label = view.AddComponent<engine::Text>();
    label.text = std::move(text);
    // A button's label lies over the button; as a raycast target it would take the press meant for
    // the button.
    label.raycastTarget = false;
    return label;
}

}  // namespace

engine::Text& AddText(engine::GameObject& parent, const std::string& name, std::string text,
                      glm::vec2 position, glm::vec2 size) {
    engine::GameObject& view = AddView(parent, name, position);
    // AddView has just added the RectTransform, so the pointer is not null; the kBoxSize it set is
    // replaced.
    view.GetComponent<engine::RectTransform>()->sizeDelta = size;
    return SetText(view, std::move(text));
}

engine::Text& AddHudText(engine::GameObject& parent, const std::string& name, std::string text,
                         glm::vec2 position, glm::vec2 size) {
    engine::Text& label = AddText(parent, name, std::move(text), position, size);
    label.outline = true;
    return label;
}

engine::Text& AddLabel(engine::GameObject& button, std::string label) {
    engine::Text& text = SetText(AddView(button, "Label", {0, 0}, true), std::move(label));
    text.fontStyle = engine::FontStyle::Bold;
    return text;
}

engine::Image& AddImage(engine::GameObject& parent, const std::string& name, std::string sprite,
                        glm::vec2 position) {
    auto& image = AddView(parent, name, position).AddComponent<engine::Image>();
    image.sprite = std::move(sprite);
    image.raycastTarget = false;
    return image;
}

engine::Button& AddButton(engine::GameObject& parent, const std::string& name,
                          const std::string& label, glm::vec2 position) {
    engine::GameObject& object = AddView(parent, name, position);
    // Unlike AddImage, this leaves the raycast setting alone, as this graphic is the one meant to
    // be pressed.
    object.AddComponent<engine::Image>().color = kButtonShade;
    AddLabel(object, label);
    return object.AddComponent<engine::Button>();
}

engine::GameObject& AddPanel(engine::GameObject& parent, const std::string& name, bool hidden) {
    engine::GameObject& panel = AddView(parent, name, {0, 0}, true);
    panel.AddComponent<engine::Image>().color = kPanelShade;
    // The flag is inverted: with hidden true, the header's default, the panel stays inactive until
    // a caller activates it.
    panel.SetActive(!hidden);
    return panel;
}

engine::GameObject& AddCanvas(engine::GameObject& root, int sortingOrder) {
    // The name is fixed because lookups such as "Canvas/ThrowButton" begin with it.
    engine::GameObject& canvas = root.CreateChild("Canvas");
    canvas.AddComponent<engine::RectTransform>().Stretch();
    canvas.AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
    return canvas;
}

}  // namespace lasso::views
