/*
 * Keeps a repeating local reminder scheduled, starting anew each time the component starts.
 * Control runs through callbacks: Start cancels what was scheduled and asks for the settings, the
 * answer reaches OnSettings, and that asks for permission if needed and schedules the reminder. A
 * later grant of permission schedules it once more under the same id. The random generator that
 * picks the text lives in the process state, not in the component, so it can be seeded without an
 * instance.
 */
#include "framework/notifications/LUM_NotificationManager.h"

#include <random>

#include "platform/engine/Application.h"
#include "platform/engine/Process.h"
#include "platform/engine/Ref.h"
#include "platform/services/Notifications.h"
#include "shared/SharedUtils.h"

namespace quillon::lumen {

namespace {

using engine::services::NotificationServices;
using engine::services::NotificationSettings;
using shared::SharedUtils;

// Seeded from the system's random source when it is built, so the order of messages differs
// between runs unless SeedMessagePick sets it.
struct MessagePick {
    std::mt19937 generator{std::random_device{}()};
};

// Returns a reference so that each draw advances the shared generator; drawing from a copy would
// give the same message again.
std::mt19937& Generator() {
    return engine::Process::Current().State<MessagePick>().generator;
}

}  // namespace

void LUM_NotificationManager::SeedMessagePick(uint32_t seed) {
    Generator().seed(seed);
}

void LUM_NotificationManager::Start() {
    InitNotificationManager();
}

void LUM_NotificationManager::InitNotificationManager() {
    // Runs before the settings are read, so a reminder from an earlier run cannot stay beside the
    // new one.
    NotificationServices::CancelAllScheduledNotifications();
    // The answer arrives through a callback, so the lambda holds a Ref and tests it instead of
    // using a bare this, which could dangle by then.
    engine::Ref<LUM_NotificationManager> self(this);
    NotificationServices::GetSettings([self](const NotificationSettings& settings) {
        if (self) {
            self->OnSettings(settings.permissionStatus);
        }
    });
}

void LUM_NotificationManager::OnSettings(PermissionStatus status) {
    if (status == PermissionStatus::NotDetermined) {
        RequestNotificationPermission();
    }
    // Runs for every status and does not wait for the answer to the request above;
    // OnPermissionStatusChange schedules again if that answer is Authorized.
    CreateAndScheduleNotification(ReminderInterval());
}

void LUM_NotificationManager::RequestNotificationPermission() {
    engine::Ref<LUM_NotificationManager> self(this);
    NotificationServices::RequestPermission(kPermissionOptions, true,
                                            [self](PermissionStatus status) {
                                                if (self) {
                                                    self->OnPermissionAnswer(status);
                                                }
                                            });
}

void LUM_NotificationManager::OnPermissionAnswer(PermissionStatus status) {
    SharedUtils::ShowMessage_LUM("Request for access finished.");
    SharedUtils::ShowMessage_LUM("Notification access status: " +
                                 std::string(engine::ToString(status)));
    OnPermissionStatusChange(status);
}

void LUM_NotificationManager::OnPermissionStatusChange(PermissionStatus newStatus) {
    if (newStatus == PermissionStatus::Authorized) {
        CreateAndScheduleNotification(ReminderInterval());
    }
}

// The interval is in seconds: the default TimeValue of 24 hours arrives here as 86400.
void LUM_NotificationManager::CreateAndScheduleNotification(double interval) {
    // Must come before the pick: with no messages, size() - 1 would wrap round to the largest
    // size_t. With three messages the pick is 0, 1 or 2, both ends included.
    if (Messages.empty()) {
        SharedUtils::Log("Reminder not scheduled: there are no messages.",
                         SharedUtils::MessageSource::LUM, SharedUtils::MessageTypes::Error);
        return;
    }
    std::uniform_int_distribution<size_t> pick(0, Messages.size() - 1);
    // The text is chosen once, here, so the repeats of this reminder carry the same message until
    // it is scheduled again.
    engine::services::Notification notification{kNotificationId,
                                                engine::Application::productName(),
                                                Messages[pick(Generator())],
                                                {interval, true}};
    NotificationServices::ScheduleNotification(std::move(notification),
                                               &LUM_NotificationManager::OnScheduled);
}

void LUM_NotificationManager::OnScheduled(bool success, const std::string& error) {
    if (success) {
        SharedUtils::ShowMessage_LUM("Request to schedule notification finished successfully.");
    } else {
        SharedUtils::ShowMessage_LUM("Request to schedule notification failed with error. Error: " +
                                     error);
    }
}

void LUM_NotificationManager::UpdateTitleValue() {
    Title = engine::Application::productName();
}

}  // namespace quillon::lumen
