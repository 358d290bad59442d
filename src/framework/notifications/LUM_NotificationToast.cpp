/*
 * Drives the toast banner: ShowToast colours, places and fills it, starts its show animation and
 * leaves a routine to trigger the hiding. Init must run first, because ShowToast skips each view
 * that is not set. The handle of the hide routine is the state that ties one toast to the next.
 */
#include "framework/notifications/LUM_NotificationToast.h"

#include "platform/engine/GameObject.h"

namespace quillon::lumen {

void LUM_NotificationToast::Init() {
    notificationPanel = GetComponent<engine::Image>();
    animator = GetComponent<engine::Animator>();
    rectTransform = GetComponent<engine::RectTransform>();
    // The text sits on a child object; true includes inactive children in the search.
    notificationText = GetGameObject().GetComponentInChildren<engine::Text>(true);
}

void LUM_NotificationToast::ShowToast(const std::string& message, NotificationType type,
                                      NotificationPosition position) {
    // Stops the timer of the toast before. With a displayTime of 2, a second toast at 1.5 seconds
    // stays until 3.5; the old timer would hide it at 2.
    StopRoutine(hideRoutine_);
    if (notificationPanel) {
        notificationPanel->color = ColorOf(type);
    }
    Place(position);
    if (notificationText) {
        notificationText->text = message;
    }
    GetGameObject().SetActive(true);
    if (animator) {
        animator->SetTrigger(Show);
    }
    hideRoutine_ = StartRoutine(HideToast());
}

engine::Routine LUM_NotificationToast::HideToast() {
    co_await engine::WaitForSecondsRealtime{displayTime};
    if (animator) {
        animator->SetTrigger(Hide);
    }
}

engine::Color LUM_NotificationToast::ColorOf(NotificationType type) const {
    switch (type) {
        case NotificationType::Error:
            return errorColor;
        case NotificationType::Warning:
            return warningColor;
        case NotificationType::Info:
            break;
    }
    // Info ends here, as would a value outside the enum.
    return infoColor;
}

// The anchor point is also the pivot, so the margin is the distance between the banner's edge
// and the screen's.
void LUM_NotificationToast::Place(NotificationPosition position) {
    if (!rectTransform) {
        return;
    }
    const bool bottom = position == NotificationPosition::Bottom;
    const glm::vec2 anchor{0.5f, bottom ? 0.0f : 1.0f};
    rectTransform->anchorMin = anchor;
    rectTransform->anchorMax = anchor;
    rectTransform->pivot = anchor;
    // Y grows upwards, so a top banner needs a negative offset: with the defaults, -150 at the top
    // and 100 at the bottom.
    rectTransform->anchoredPosition = {0.0f, bottom ? bottomMargin : -topMargin};
}

}  // namespace quillon::lumen
