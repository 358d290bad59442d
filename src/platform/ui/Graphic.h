#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/ui/Color.h"

namespace engine {

// Something drawn: a colour, and whether it catches clicks.
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
};

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 32;
};

// A sprite (by resource path), optionally filled only in part (bars, radial timers).
class Image : public Graphic {
public:
    std::string sprite;
    float fillAmount = 1;  // 0..1
    glm::vec2 nativeSize{0.0f, 0.0f};
    bool preserveAspect = false;

    void SetFillAmount(float amount);
    // Sizes the view's rectangle to the sprite's native size.
    void SetNativeSize();
};

}  // namespace engine
