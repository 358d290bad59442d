#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/services/NotificationTypes.h"
#include "shared/Singleton.h"

namespace quillon::lumen {

// Keeps one repeating reminder scheduled with the phone: every start of the game cancels what was
// scheduled, asks for permission when it was never asked, and schedules the reminder to repeat
// every TimeValue hours with a message picked at random. One per process; survives scene changes.
class LUM_NotificationManager : public shared::SingletonPersistent<LUM_NotificationManager> {
public:
    using PermissionStatus = engine::services::NotificationPermissionStatus;
    using PermissionOptions = engine::services::NotificationPermissionOptions;

    static constexpr const char* kNotificationId = "notification-default";
    static constexpr PermissionOptions kPermissionOptions =
        PermissionOptions::Badge | PermissionOptions::Sound | PermissionOptions::Alert |
        PermissionOptions::ProvidesAppNotificationSettings;

    double TimeValue = 24;  // hours between reminders
    std::string Title;
    std::vector<std::string> Messages{
        "Your horse is saddled and waiting. Come back to the ranch!",
        "The herd broke loose again. Grab your lasso!",
        "New animals are roaming the plains. Can you catch them all?",
    };

    void InitNotificationManager();
    void RequestNotificationPermission();
    void CreateAndScheduleNotification(double interval);
    void OnPermissionStatusChange(PermissionStatus newStatus);
    void UpdateTitleValue();

    // Seeds this process's pick of reminder messages.
    static void SeedMessagePick(uint32_t seed);

protected:
    void Start() override;

private:
    void OnSettings(PermissionStatus status);
    void OnPermissionAnswer(PermissionStatus status);
    static void OnScheduled(bool success, const std::string& error);
    double ReminderInterval() const { return TimeValue * 3600; }
};

}  // namespace quillon::lumen
