/*
 * Turns the scene's canvases into screen rectangles. LayOut sorts the canvases and walks each
 * one's object tree, appending one view per active object, so the order of the list is the drawing
 * order. ViewAt reads that list backwards to find what a pointer hits, while RectOf works out a
 * single object from its chain of parents. Rectangles stay in canvas units while parents place
 * children, and become pixels only when a result is stored.
 */
#include "platform/ui/UiLayout.h"

#include <algorithm>

#include <glm/common.hpp>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextLayout.h"

namespace engine {

namespace {

// An input field's text: one line from the left, shrinking as it grows.
constexpr TextStyle kFieldText{FontStyle::Normal, 32, 16, TextAnchor::MiddleLeft, false, 1};
constexpr float kFieldPadding = 8;  // canvas units each side

// Canvas units (y up, origin bottom-left) to screen pixels.
struct CanvasFrame {
    float scale = 1;
    glm::vec2 screenSize{0.0f};

    glm::vec2 Units() const { return screenSize / scale; }
    ScreenRect ToScreen(glm::vec2 min, glm::vec2 max) const {
        // Flipping y swaps the edges: the canvas top, max.y, becomes the smaller screen y, so min
        // stays the top-left corner.
        return {{min.x * scale, screenSize.y - max.y * scale},
                {max.x * scale, screenSize.y - min.y * scale}};
    }
};

CanvasFrame FrameOf(const Canvas& canvas, glm::vec2 screenSize) {
    const glm::vec2 reference = canvas.referenceResolution;
    // The smaller ratio wins, so the whole reference area fits. A 1000x500 reference on a
    // 2000x1500 screen gives min(2, 3) = 2, and the canvas then measures 1000x750 units.
    const float scale = reference.x > 0 && reference.y > 0
                            ? std::min(screenSize.x / reference.x, screenSize.y / reference.y)
                            : 1.0f;
    // A screen with a zero side gives scale 0, which Units() would divide by.
    return {scale > 0 ? scale : 1.0f, screenSize};
}

// The rectangle in canvas units of a child placed by `rect` inside `parent`.
std::pair<glm::vec2, glm::vec2> Place(const RectTransform& rect, glm::vec2 parentMin,
                                      glm::vec2 parentMax) {
    const glm::vec2 size = parentMax - parentMin;
    // Anchors are fractions of the parent, offsets are units added to them. In a parent spanning 0
    // to 200, anchors of 0.5 with offsets -30 and 30 give 70 to 130.
    return {parentMin + rect.anchorMin * size + rect.OffsetMin(),
            parentMin + rect.anchorMax * size + rect.OffsetMax()};
}

// Lays out the text the view shows, if any.
void SetText(const GameObject& object, LaidOutView& view) {
    if (const auto* text = object.GetComponent<Text>(); text != nullptr && text->Enabled()) {
        view.textBox = view.rect.Size();
        view.text = CachedTextLayout(text->text, view.textBox, text->Style(view.scale));
        view.textOrigin = view.rect.min;
    } else if (const auto* field = object.GetComponent<InputField>(); field != nullptr) {
        TextStyle style = kFieldText;
        style.scale = view.scale;
        const glm::vec2 padding{kFieldPadding * view.scale, 0};
        // At scale 2 the padding is 16 pixels a side, so a field 100 pixels wide leaves 68 for
        // text; one narrower than its padding gets width 0, not a negative one.
        view.textBox = glm::max(view.rect.Size() - 2.0f * padding, glm::vec2(0.0f));
        view.text = CachedTextLayout(field->Text(), view.textBox, style);
        view.textOrigin = view.rect.min + padding;
    }
}

struct Walk {
    const Canvas* canvas = nullptr;
    CanvasFrame frame;
    std::vector<LaidOutView>& views;

    void Visit(const GameObject& object, glm::vec2 min, glm::vec2 max, float alpha) {
        if (!object.ActiveInHierarchy()) {
            return;
        }
        if (const auto* rect = object.GetComponent<RectTransform>();
            rect != nullptr && &object != &canvas->GetGameObject()) {
            std::tie(min, max) = Place(*rect, min, max);
        }
        if (const auto* group = object.GetComponent<CanvasGroup>(); group != nullptr) {
            alpha = group->ignoreParentGroups ? group->alpha : alpha * group->alpha;
        }
        // This reference dies when a child's Visit grows the vector, so the view must be complete
        // before the loop over the children.
        LaidOutView& view = views.emplace_back();
        view.object = &object;
        view.canvas = canvas;
        view.rect = frame.ToScreen(min, max);
        view.alpha = alpha;
        view.scale = frame.scale;
        SetText(object, view);
        for (const auto& child : object.Children()) {
            if (child->GetComponent<Canvas>() == nullptr) {  // a nested canvas is laid out alone
                Visit(*child, min, max, alpha);
            }
        }
    }
};

const Canvas* CanvasOf(const GameObject& object) {
    for (const GameObject* node = &object; node != nullptr; node = node->Parent()) {
        if (const auto* canvas = node->GetComponent<Canvas>(); canvas != nullptr) {
            return canvas;
        }
    }
    return nullptr;
}

}  // namespace

bool ScreenRect::Contains(glm::vec2 point) const {
    return point.x >= min.x && point.x < max.x && point.y >= min.y && point.y < max.y;
}

std::optional<ScreenRect> UiLayout::RectOf(const GameObject& object, glm::vec2 screenSize) {
    const Canvas* canvas = CanvasOf(object);
    if (canvas == nullptr) {
        return std::nullopt;
    }
    std::vector<const GameObject*> chain;
    // Ends without a null check because CanvasOf found this canvas on the same parent chain. For
    // the canvas object itself the chain stays empty and the result is the full screen.
    for (const GameObject* node = &object; node != &canvas->GetGameObject();
         node = node->Parent()) {
        chain.push_back(node);
    }
    const CanvasFrame frame = FrameOf(*canvas, screenSize);
    glm::vec2 min{0.0f};
    glm::vec2 max = frame.Units();
    // Outermost first, as each rectangle is measured inside the one before it.
    for (auto node = chain.rbegin(); node != chain.rend(); ++node) {
        if (const auto* rect = (*node)->GetComponent<RectTransform>(); rect != nullptr) {
            std::tie(min, max) = Place(*rect, min, max);
        }
    }
    return frame.ToScreen(min, max);
}

std::vector<LaidOutView> UiLayout::LayOut(glm::vec2 screenSize) {
    std::vector<Canvas*> canvases = FindObjectsOfType<Canvas>();
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    std::vector<LaidOutView> views;
    for (const Canvas* canvas : canvases) {
        const CanvasFrame frame = FrameOf(*canvas, screenSize);
        // Starts from the parent because Visit applies the canvas object's own group; starting at
        // the object would count that group twice.
        const float alpha = CanvasGroup::Alpha(canvas->GetGameObject().Parent());
        Walk{canvas, frame, views}.Visit(canvas->GetGameObject(), {0.0f, 0.0f}, frame.Units(),
                                         alpha);
    }
    return views;
}

Selectable* UiLayout::ViewAt(glm::vec2 point, glm::vec2 screenSize) {
    const std::vector<LaidOutView> views = LayOut(screenSize);
    // Last drawn is topmost. Views without an active, enabled Selectable are passed over, so they
    // don't block the ones beneath.
    for (auto view = views.rbegin(); view != views.rend(); ++view) {
        auto* selectable = view->object->GetComponent<Selectable>();
        if (selectable != nullptr && selectable->IsActiveAndEnabled() &&
            view->rect.Contains(point)) {
            return selectable;
        }
    }
    return nullptr;
}

}  // namespace engine
