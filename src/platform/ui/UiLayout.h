#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

class Canvas;
class GameObject;
class Selectable;
struct TextBlock;

// A rectangle on the screen, in pixels from the top-left corner (y down).
struct ScreenRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 Size() const { return max - min; }
    bool Contains(glm::vec2 point) const;
    bool operator==(const ScreenRect&) const = default;
};

// One view as it is drawn: where, on which canvas, at what opacity, and the lines of the text it
// shows (a text view's, or an input field's), positioned in its rectangle.
struct LaidOutView {
    const GameObject* object = nullptr;
    const Canvas* canvas = nullptr;
    ScreenRect rect;
    float alpha = 1;  // product of the canvas groups that apply
    float scale = 1;  // screen pixels per canvas unit
    std::shared_ptr<const TextBlock> text;
    glm::vec2 textOrigin{0.0f};  // the screen point the text's glyph positions are measured from
    glm::vec2 textBox{0.0f};     // the size of the rectangle the text is set in, pixels
};

// The one layout of the views, shared by the renderer, pointer hit tests and the driver. A canvas
// fills the screen; it is measured in canvas units, its reference resolution scaled to fit the
// screen. A RectTransform places its object inside the parent's rectangle (y up, as the canvas
// units are); an object without one takes its parent's rectangle.
class UiLayout {
public:
    // The object's rectangle on a screen of `screenSize` pixels; none outside any canvas.
    static std::optional<ScreenRect> RectOf(const GameObject& object, glm::vec2 screenSize);
    // Every active object under a canvas, in drawing order: canvases by sorting order (equal
    // orders in scene order), then depth first within each.
    static std::vector<LaidOutView> LayOut(glm::vec2 screenSize);
    // The selectable a pointer at `point` lands on: the topmost active one whose rectangle holds
    // the point, whether or not it can take input; nullptr if none.
    static Selectable* ViewAt(glm::vec2 point, glm::vec2 screenSize);
};

}  // namespace engine
