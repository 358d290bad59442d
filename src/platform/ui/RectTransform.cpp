/*
 * Converts edge offsets into the stored size and pivot position, the inverse of OffsetMin and
 * OffsetMax.
 */
#include "platform/ui/RectTransform.h"

namespace engine {

void RectTransform::SetOffsets(glm::vec2 offsetMin, glm::vec2 offsetMax) {
    sizeDelta = offsetMax - offsetMin;
    // Needs the new sizeDelta: offsets 10 and 110 with pivot 0.5 give size 100, position 60.
    anchoredPosition = offsetMin + sizeDelta * pivot;
}

void RectTransform::Stretch() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    SetOffsets({0.0f, 0.0f}, {0.0f, 0.0f});
}

bool RectTransform::IsStretched() const {
    return anchorMin == glm::vec2(0.0f) && anchorMax == glm::vec2(1.0f) &&
           OffsetMin() == glm::vec2(0.0f) && OffsetMax() == glm::vec2(0.0f);
}

}  // namespace engine
