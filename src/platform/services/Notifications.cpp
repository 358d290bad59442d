/*
 * Simulates the phone's local notifications on top of NotificationStore. Scheduling and cancelling
 * act on the store at once, while callbacks, and the permission decision itself, wait for a later
 * frame through DeliverLater. Beside the stored state, the process keeps a log of what was asked
 * for, which also holds the schedule requests that were refused.
 */
#include "platform/services/Notifications.h"

#include <string_view>
#include <utility>

#include "platform/engine/Process.h"
#include "platform/services/Delivery.h"
#include "platform/services/NotificationStore.h"
#include "platform/services/Sandbox.h"

namespace engine::services {

namespace {

// Shortest repeat interval the phone accepts.
constexpr double kMinimumRepeatInterval = 60;

struct NotificationState {
    // Creating the state loads the file, so permission and pending notifications from an earlier
    // launch are there from the first call on, while the logs below start empty.
    NotificationStore store{Process::Current().DataFolder() / kNotificationsFile};
    std::vector<PermissionRequest> permissionRequests;
    std::vector<Notification> scheduleRequests;
    int cancelAllRequests = 0;
};

NotificationState& State() {
    return Process::Current().State<NotificationState>();
}

// Why the phone refuses to schedule this trigger; empty when it accepts it.
std::string_view TriggerError(const TimeIntervalTrigger& trigger) {
    // The negated comparison also refuses NaN, for which interval > 0 is false, along with 0 and
    // negative values.
    if (!(trigger.interval > 0)) {
        return "The time interval must be greater than 0.";
    }
    // A repeat of exactly 60 seconds passes and one of 59.9 does not; a single shot after 5
    // seconds is accepted.
    if (trigger.repeats && trigger.interval < kMinimumRepeatInterval) {
        return "The time interval must be at least 60 seconds if repeating.";
    }
    return {};
}

std::string ScheduleError(const Notification& notification) {
    // A configured sandbox error wins over the trigger check, so even a valid notification fails
    // with it.
    const std::string& sandboxError = Sandbox().scheduleError;
    return sandboxError.empty() ? std::string(TriggerError(notification.trigger)) : sandboxError;
}

// Skips an empty callback, which would otherwise throw std::bad_function_call when called.
template <class Callback, class... Args>
void Answer(const Callback& callback, Args&&... args) {
    if (callback) {
        callback(std::forward<Args>(args)...);
    }
}

void AnswerPermission(const NotificationServices::PermissionCallback& callback) {
    NotificationStore& store = State().store;
    // Decided at delivery and not at the request: of two requests made in one frame, the second
    // finds the status the first has settled and only reports it.
    if (store.PermissionStatus() == NotificationPermissionStatus::NotDetermined) {
        store.SetPermissionStatus(Sandbox().permissionAnswer);
    }
    Answer(callback, store.PermissionStatus());
}

}  // namespace

void NotificationServices::CancelAllScheduledNotifications() {
    NotificationState& state = State();
    ++state.cancelAllRequests;
    state.store.CancelAll();
}

void NotificationServices::GetSettings(SettingsCallback callback) {
    // The status is read when the answer is delivered, so it includes changes made after the call.
    DeliverLater([callback = std::move(callback)] {
        Answer(callback, NotificationSettings{State().store.PermissionStatus()});
    });
}

void NotificationServices::RequestPermission(NotificationPermissionOptions options,
                                             bool showPrePermissionExplanation,
                                             PermissionCallback callback) {
    State().permissionRequests.push_back({options, showPrePermissionExplanation});
    DeliverLater([callback = std::move(callback)] { AnswerPermission(callback); });
}

void NotificationServices::ScheduleNotification(Notification notification,
                                                ScheduleCallback callback) {
    NotificationState& state = State();
    // Logged as a copy and before the check, since an accepted notification is moved into the
    // store below.
    state.scheduleRequests.push_back(notification);
    std::string error = ScheduleError(notification);
    if (error.empty()) {
        state.store.Schedule(std::move(notification));
    }
    // The error text doubles as the result: empty means success, and the callback gets both the
    // flag and the text.
    DeliverLater([callback = std::move(callback), error = std::move(error)] {
        Answer(callback, error.empty(), error);
    });
}

NotificationPermissionStatus NotificationServices::PermissionStatus() {
    return State().store.PermissionStatus();
}

const std::vector<Notification>& NotificationServices::Scheduled() {
    return State().store.Scheduled();
}

const std::vector<PermissionRequest>& NotificationServices::PermissionRequests() {
    return State().permissionRequests;
}

const std::vector<Notification>& NotificationServices::ScheduleRequests() {
    return State().scheduleRequests;
}

int NotificationServices::CancelAllRequests() {
    return State().cancelAllRequests;
}

}  // namespace engine::services
