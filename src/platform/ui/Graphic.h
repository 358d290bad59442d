#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/ui/Color.h"
#include "platform/ui/TextLayout.h"

namespace engine {

// Something drawn: a colour, and whether it catches clicks.
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
};

// A text set in its rectangle by the layout: wrapped, aligned, and shrunk from `fontSize` down
// to `minFontSize` (canvas units) until it fits; drawn with a dark outline when it lies over the
// 3D view.
class Text : public Graphic {
public:
    std::string text;
    FontStyle fontStyle = FontStyle::Normal;
    int fontSize = 32;
    int minFontSize = 20;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    bool outline = false;
    Color outlineColor{0, 0, 0, 0.8f};

    // How the layout sets it at `scale` screen pixels per canvas unit.
    TextStyle Style(float scale) const {
        return {fontStyle, fontSize, minFontSize, alignment, wrap, scale};
    }
};

// A sprite (by resource path), optionally filled only in part (bars, radial timers).
class Image : public Graphic {
public:
    std::string sprite;
    float fillAmount = 1;  // 0..1
    bool preserveAspect = false;

    void SetFillAmount(float amount);
    // Sizes the view's rectangle to the size its art declares (0x0 without art).
    void SetNativeSize();
};

}  // namespace engine
