#pragma once

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "platform/io/Record.h"
#include "platform/services/NotificationTypes.h"

namespace engine::services {

// What the phone keeps for the app across launches.
struct NotificationStoreRecord {
    NotificationPermissionStatus permissionStatus = NotificationPermissionStatus::NotDetermined;
    std::vector<Notification> scheduled;

    static constexpr auto Fields() {
        return std::make_tuple(
            Field("permissionStatus", &NotificationStoreRecord::permissionStatus),
            Field("scheduled", &NotificationStoreRecord::scheduled));
    }
};

inline constexpr const char* kNotificationsFile = "notifications.json";

// The permission status and the pending notifications, kept in kNotificationsFile in the data
// folder and written atomically on every change. An unreadable file is set aside (".bad") and the
// store starts empty.
class NotificationStore {
public:
    explicit NotificationStore(std::filesystem::path file);

    NotificationPermissionStatus PermissionStatus() const { return data_.permissionStatus; }
    const std::vector<Notification>& Scheduled() const { return data_.scheduled; }

    void SetPermissionStatus(NotificationPermissionStatus status);
    // Replaces a pending notification with the same id.
    void Schedule(Notification notification);
    void CancelAll();

private:
    void Load();
    void Save() const;

    std::filesystem::path file_;
    NotificationStoreRecord data_;
};

}  // namespace engine::services
