#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/services/NotificationTypes.h"

namespace engine::services {

// The phone's local notifications. Answers come on a later frame; the permission status and the
// pending notifications stay in the data folder across launches.
class NotificationServices {
public:
    using SettingsCallback = std::function<void(const NotificationSettings&)>;
    using PermissionCallback = std::function<void(NotificationPermissionStatus)>;
    using ScheduleCallback = std::function<void(bool success, const std::string& error)>;

    static void CancelAllScheduledNotifications();
    static void GetSettings(SettingsCallback callback);
    // Prompts the user (the sandbox's permissionAnswer) only while the status is not determined;
    // answers the status that results.
    static void RequestPermission(NotificationPermissionOptions options,
                                  bool showPrePermissionExplanation, PermissionCallback callback);
    // Replaces a pending notification with the same id. Fails with the sandbox's scheduleError,
    // or as the phone does for an interval it cannot fire.
    static void ScheduleNotification(Notification notification, ScheduleCallback callback);

    static NotificationPermissionStatus PermissionStatus();
    static const std::vector<Notification>& Scheduled();
    // What was asked in this process, in order.
    static const std::vector<PermissionRequest>& PermissionRequests();
    static const std::vector<Notification>& ScheduleRequests();
    static int CancelAllRequests();
};

}  // namespace engine::services
