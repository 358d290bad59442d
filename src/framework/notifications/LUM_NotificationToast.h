#pragma once

#include <string>
#include <string_view>

#include "framework/notifications/NotificationEnums.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Color.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "shared/Singleton.h"

namespace quillon::lumen {

// The toast banner: a message at the top or bottom edge, coloured by severity, that hides itself
// displayTime seconds of real time after the last toast.
class LUM_NotificationToast : public shared::SingletonPersistent<LUM_NotificationToast> {
public:
    static constexpr std::string_view Show = "Show";
    static constexpr std::string_view Hide = "Hide";

    float topMargin = 150;
    float bottomMargin = 100;
    float displayTime = 2;
    engine::Color infoColor;
    engine::Color warningColor;
    engine::Color errorColor;
    engine::Ref<engine::Image> notificationPanel;
    engine::Ref<engine::Text> notificationText;
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::Animator> animator;

    // Takes the banner's views from its own object.
    void Init();
    // Shows the message, replacing the one on show and restarting the hide timer.
    void ShowToast(const std::string& message, NotificationType type,
                   NotificationPosition position);
    engine::Routine HideToast();

private:
    engine::Color ColorOf(NotificationType type) const;
    void Place(NotificationPosition position);

    engine::RoutineHandle hideRoutine_;
};

}  // namespace quillon::lumen
