/*
 * Sets an Image's fill, held within 0..1, and its native size, which goes to the RectTransform if
 * the object has one.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteArt.h"

namespace engine {

void Image::SetFillAmount(float amount) {
    fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
    if (auto* rect = GetComponent<RectTransform>(); rect != nullptr) {
        rect->sizeDelta = SpriteNativeSize(sprite);
    }
}

}  // namespace engine
