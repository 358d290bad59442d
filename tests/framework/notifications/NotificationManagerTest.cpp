/*
 * Runs the notification manager against simulated notification services and checks its permission
 * request, its scheduling, its log and its choice of message. StartManager creates the manager,
 * sets its time value and runs enough frames for the start flow to finish, after which the tests
 * read what the services recorded. Relaunch begins a new process with empty request records, while
 * the pending reminder and the permission already given carry over. A test that wants a first
 * start again therefore has to delete the stored file before it relaunches.
 */
#include "framework/notifications/LUM_NotificationManager.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Notifications.h"
#include "platform/services/Sandbox.h"
#include "support/TestProcess.h"

namespace {

using engine::services::Notification;
using engine::services::NotificationServices;
using engine::services::Sandbox;
using quillon::lumen::LUM_NotificationManager;
using Status = engine::services::NotificationPermissionStatus;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// Counted in frames, not seconds. With too few, the tests would check the services before the flow
// has finished.
constexpr int kFramesForTheWholeFlow = 5;

class NotificationManagerTest : public testing_support::TestProcess {
protected:
    LUM_NotificationManager& StartManager(double timeValue = 24) {
        auto& manager = engine::GameObject::Create("NotificationManager")
                            .AddComponent<LUM_NotificationManager>();
        // Set before the first frame runs, so the start flow already uses it. The value is in
        // hours: 24 becomes an interval of 86400 seconds and 1.5 becomes 5400.
        manager.TimeValue = timeValue;
        RunFrames(kFramesForTheWholeFlow);
        return manager;
    }
    std::vector<std::string> LogTexts() {
        std::vector<std::string> texts;
        for (const engine::LogLine& line : Captured().Lines()) {
            texts.push_back(line.text);
        }
        return texts;
    }
    static void ExpectReminder(const Notification& notification, double interval) {
        EXPECT_EQ(notification.id, "notification-default");
        EXPECT_EQ(notification.title, engine::Application::productName());
        // The body is picked at random, so it is checked only for being one of the messages. This
        // reads Instance(), so a manager must exist when the helper is called.
        EXPECT_THAT(LUM_NotificationManager::Instance()->Messages,
                    testing::Contains(notification.body));
        EXPECT_EQ(notification.trigger.interval, interval);
        EXPECT_TRUE(notification.trigger.repeats);
    }
};

TEST_F(NotificationManagerTest, FirstStartAsksForPermissionAndSchedulesTheReminder) {
    struct Case {
        Status answer;
        double timeValue;
        double interval;
        std::vector<std::string> log;
    };
    const std::string scheduled = "Lumen: Request to schedule notification finished successfully.";
    // Each log starts with two lines about access, followed by one line for each scheduling
    // request. The length minus two is thus the expected number of requests: two when authorized,
    // one when denied.
    const std::vector<Case> cases{
        {Status::Authorized,
         24,
         86400,
         {"Lumen: Request for access finished.", "Lumen: Notification access status: Authorized",
          scheduled, scheduled}},
        {Status::Denied,
         1.5,
         5400,
         {"Lumen: Request for access finished.", "Lumen: Notification access status: Denied",
          scheduled}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::ToString(c.answer));
        // Removed before Relaunch, so the new process does not start with the permission and
        // reminder left by the case before.
        std::filesystem::remove(DataFolder() / "notifications.json");  // a fresh install
        Relaunch();
        // Set after the relaunch and before the manager starts, because the request is answered
        // during the start flow.
        Sandbox().permissionAnswer = c.answer;
        StartManager(c.timeValue);

        EXPECT_EQ(NotificationServices::CancelAllRequests(), 1);
        ASSERT_EQ(NotificationServices::PermissionRequests().size(), 1u);
        EXPECT_EQ(static_cast<int>(NotificationServices::PermissionRequests()[0].options), 39);
        EXPECT_TRUE(NotificationServices::PermissionRequests()[0].showPrePermissionExplanation);
        // One request per scheduling, then one more once the user allowed; one stays pending.
        EXPECT_EQ(NotificationServices::ScheduleRequests().size(), c.log.size() - 2);
        for (const Notification& asked : NotificationServices::ScheduleRequests()) {
            ExpectReminder(asked, c.interval);
        }
        ASSERT_EQ(NotificationServices::Scheduled().size(), 1u);
        ExpectReminder(NotificationServices::Scheduled()[0], c.interval);
        EXPECT_THAT(LogTexts(), ElementsAreArray(c.log));
    }
}

TEST_F(NotificationManagerTest, ALaterStartReschedulesWithoutAskingAgain) {
    StartManager();
    Relaunch();
    ASSERT_EQ(NotificationServices::Scheduled().size(), 1u);  // kept by the phone

    // This start cancels once and schedules once, so the reminder kept from the first start is
    // replaced and one stays pending, not two.
    StartManager();
    EXPECT_EQ(NotificationServices::CancelAllRequests(), 1);
    EXPECT_THAT(NotificationServices::PermissionRequests(), IsEmpty());
    EXPECT_EQ(NotificationServices::ScheduleRequests().size(), 1u);
    EXPECT_EQ(NotificationServices::Scheduled().size(), 1u);
}

TEST_F(NotificationManagerTest, ASchedulingErrorIsLoggedAndNothingIsPending) {
    // A denied request leads to a single scheduling attempt, which is why the error is expected
    // exactly once.
    Sandbox().permissionAnswer = Status::Denied;
    Sandbox().scheduleError = "The operation couldn't be completed.";
    StartManager();
    EXPECT_EQ(Captured().Count("Lumen: Request to schedule notification failed with error. Error: "
                               "The operation couldn't be completed."),
              1u);
    EXPECT_THAT(NotificationServices::Scheduled(), IsEmpty());
}

TEST_F(NotificationManagerTest, ASecondManagerRemovesItselfBeforeItStarts) {
    auto& first = engine::GameObject::Create("First").AddComponent<LUM_NotificationManager>();
    engine::GameObject::Create("Second").AddComponent<LUM_NotificationManager>();
    // Both managers exist before the first frame. Had the second one started too, there would be
    // two cancel calls instead of one.
    RunFrames(kFramesForTheWholeFlow);
    EXPECT_EQ(LUM_NotificationManager::Instance(), &first);
    EXPECT_EQ(engine::FindObject("Second"), nullptr);
    EXPECT_EQ(NotificationServices::CancelAllRequests(), 1);
}

TEST_F(NotificationManagerTest, MessagesArePickedFromTheWholeListAndTheSeedRepeatsThePick) {
    auto& manager = StartManager();
    manager.Messages = {"a", "b", "c"};
    auto pickBodies = [&manager] {
        // Seeding on each call restarts the sequence of picks, so the second run must give the
        // same 60 bodies in the same order.
        LUM_NotificationManager::SeedMessagePick(7);
        // The record of requests keeps growing and already holds those of the start flow, so only
        // entries from this position on belong to the current run.
        const size_t before = NotificationServices::ScheduleRequests().size();
        // With three messages and even picks, the chance that 60 draws miss one of them is below
        // one in a billion, and the fixed seed keeps the result from changing between runs.
        for (int i = 0; i < 60; ++i) {
            manager.CreateAndScheduleNotification(3600);
        }
        std::vector<std::string> bodies;
        const auto& asked = NotificationServices::ScheduleRequests();
        for (size_t i = before; i < asked.size(); ++i) {
            bodies.push_back(asked[i].body);
        }
        return bodies;
    };
    const std::vector<std::string> first = pickBodies();
    EXPECT_EQ(std::set<std::string>(first.begin(), first.end()),
              (std::set<std::string>{"a", "b", "c"}));
    EXPECT_EQ(pickBodies(), first);
}

TEST_F(NotificationManagerTest, WithoutMessagesNothingIsScheduled) {
    auto& manager = StartManager();
    manager.Messages.clear();
    // The start flow has already made requests, so the test compares counts instead of expecting
    // zero.
    const size_t before = NotificationServices::ScheduleRequests().size();
    manager.CreateAndScheduleNotification(3600);
    EXPECT_EQ(NotificationServices::ScheduleRequests().size(), before);
    EXPECT_TRUE(Captured().Contains(engine::LogLevel::Error,
                                    "[LUMEN] Reminder not scheduled: there are no messages."));
}

}  // namespace
