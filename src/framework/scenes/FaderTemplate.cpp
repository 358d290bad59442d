/*
 * Assembles the overlay from a stretched root, which carries the canvas and the canvas group, and
 * a black image on a child object, so that the group's opacity acts on the curtain.
 */
#include "framework/scenes/FaderTemplate.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace quillon::lumen {

namespace {
// A screen's canvas has to sort below 1000 to be covered.
constexpr int kAboveEveryScreen = 1000;
}  // namespace

engine::GameObject& BuildFaderTemplate() {
    engine::GameObject& fader = engine::GameObject::Create("Fader");
    fader.AddComponent<engine::RectTransform>().Stretch();
    fader.AddComponent<engine::Canvas>().sortingOrder = kAboveEveryScreen;
    fader.AddComponent<engine::CanvasGroup>();
    engine::GameObject& curtain = fader.CreateChild("Curtain");
    curtain.AddComponent<engine::RectTransform>().Stretch();
    curtain.AddComponent<engine::Image>().color = engine::Color::Black();
    return fader;
}

}  // namespace quillon::lumen
