/*
 * Builds the banner object that the toast component later drives. The image, animator and
 * rectangle go on the banner itself and the text on a child, which is where
 * LUM_NotificationToast::Init looks for them. Init is not called here, so the views stay unset
 * until the banner's creator calls it.
 */
#include "framework/notifications/NotificationToastTemplate.h"

#include "framework/notifications/LUM_NotificationToast.h"
#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace quillon::lumen {

namespace {

constexpr engine::Color kInfoColor{0.16f, 0.50f, 0.73f, 0.95f};
constexpr engine::Color kWarningColor{0.95f, 0.61f, 0.07f, 0.95f};
constexpr engine::Color kErrorColor{0.75f, 0.22f, 0.17f, 0.95f};

void AddMessage(engine::GameObject& banner) {
    engine::GameObject& message = banner.CreateChild("Text");
    message.AddComponent<engine::RectTransform>().Stretch();
    auto& text = message.AddComponent<engine::Text>();
    text.color = engine::Color::White();
    text.fontSize = 36;
    // Neither the text nor the background takes touches, so the controls beneath the banner stay
    // usable.
    text.raycastTarget = false;
}

}  // namespace

engine::GameObject& BuildNotificationToast() {
    engine::GameObject& banner = engine::GameObject::Create("NotificationToast");
    banner.AddComponent<engine::RectTransform>().sizeDelta = {900.0f, 120.0f};
    auto& background = banner.AddComponent<engine::Image>();
    background.color = kInfoColor;
    background.raycastTarget = false;
    auto& animator = banner.AddComponent<engine::Animator>();
    // The names come from the constants that the toast passes to SetTrigger, so the two sides
    // cannot drift apart.
    animator.AddTransition(std::string(LUM_NotificationToast::Show),
                           std::string(LUM_NotificationToast::Show));
    animator.AddTransition(std::string(LUM_NotificationToast::Hide),
                           std::string(LUM_NotificationToast::Hide));
    // Starts in the hidden state, so the banner does not appear before its first Show trigger.
    animator.Play(std::string(LUM_NotificationToast::Hide));
    AddMessage(banner);
    auto& toast = banner.AddComponent<LUM_NotificationToast>();
    // ShowToast recolours the background from these three fields each time; the colour set above
    // is only the starting one.
    toast.infoColor = kInfoColor;
    toast.warningColor = kWarningColor;
    toast.errorColor = kErrorColor;
    return banner;
}

}  // namespace quillon::lumen
