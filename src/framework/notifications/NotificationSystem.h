#pragma once

#include <string>

#include "framework/notifications/NotificationEnums.h"

namespace engine {
class Canvas;
}

namespace quillon::lumen {

// Entry point of toasts: creates the banner from its template on first use.
class NotificationSystem {
public:
    static constexpr const char* kToastTemplatePath = "Prefabs/NotificationToast";

    static void ShowToast(const std::string& message, NotificationType type,
                          NotificationPosition position);

private:
    // The remembered canvas, else any canvas of the loaded scenes (then remembered).
    static engine::Canvas* ResolveCanvas();
};

}  // namespace quillon::lumen
