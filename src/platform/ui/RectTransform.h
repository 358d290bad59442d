#pragma once

#include <glm/vec2.hpp>

#include "platform/engine/Component.h"

namespace engine {

// Placement of a view inside its parent rectangle, in canvas units: anchors (0..1 of the
// parent), pivot, position of the pivot relative to the anchors, and size.
class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // Corners relative to the anchors, as edge offsets.
    glm::vec2 OffsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    glm::vec2 OffsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }
    void SetOffsets(glm::vec2 offsetMin, glm::vec2 offsetMax);
    // Anchors at the corners of the parent, no offsets: fills the parent.
    void Stretch();
    bool IsStretched() const;
};

}  // namespace engine
