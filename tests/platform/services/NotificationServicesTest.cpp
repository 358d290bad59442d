/*
 * Exercises scheduling, permission and storage of notifications against the sandbox that plays the
 * phone's part. Calls take their callbacks at once and answer them on a later frame, so the
 * helpers record answers in vectors and the tests run a frame before reading them. What is
 * scheduled and the permission live in a file in the data folder and outlast Relaunch, while the
 * request logs start empty again. The sandbox decides refusals and the answer to the permission
 * question.
 */
#include "platform/services/Notifications.h"

#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/io/AtomicFile.h"
#include "platform/services/Sandbox.h"
#include "support/TestProcess.h"

namespace {

using engine::services::Notification;
using engine::services::NotificationPermissionOptions;
using engine::services::NotificationServices;
using engine::services::NotificationSettings;
using engine::services::Sandbox;
using Status = engine::services::NotificationPermissionStatus;
using testing::ElementsAre;
using testing::IsEmpty;

// Both arguments of one schedule callback, comparable so that a whole list of answers can be
// matched in order.
struct ScheduleAnswer {
    bool success;
    std::string error;
    bool operator==(const ScheduleAnswer&) const = default;
};

class NotificationServicesTest : public testing_support::TestProcess {
protected:
    std::vector<ScheduleAnswer> scheduleAnswers;
    std::vector<Status> permissionAnswers;

    void Schedule(Notification notification) {
        NotificationServices::ScheduleNotification(std::move(notification),
                                                   [this](bool success, const std::string& error) {
                                                       scheduleAnswers.push_back({success, error});
                                                   });
    }
    void RequestPermission() {
        NotificationServices::RequestPermission(
            NotificationPermissionOptions::Alert, false,
            [this](Status s) { permissionAnswers.push_back(s); });
    }
    std::optional<Status> Settings() {
        std::optional<Status> answer;
        NotificationServices::GetSettings([&answer](const NotificationSettings& settings) {
            answer = settings.permissionStatus;
        });
        // The callback writes to a local by reference, so it has to run before this function
        // returns. If no answer came within the frame, the result would be empty and match no
        // status.
        RunFrames(1);
        return answer;
    }
    void WriteDataFile(const char* name, const std::string& text) {
        ASSERT_TRUE(engine::WriteFileAtomically(DataFolder() / name, text));
    }
};

// The default of 3600 seconds lies well above the 60 second minimum for a repeating notification,
// which this one is.
Notification Reminder(std::string id, std::string body, double interval = 3600) {
    return {std::move(id), "Lasso Ranch", std::move(body), {interval, true}};
}

TEST_F(NotificationServicesTest, SchedulingUnderAnExistingIdReplacesItAndAnswersOnALaterFrame) {
    Schedule(Reminder("daily", "first"));
    Schedule(Reminder("weekly", "other"));
    Schedule(Reminder("daily", "second"));
    EXPECT_THAT(scheduleAnswers, IsEmpty());
    // The list changes before any frame runs. Replacing drops the old entry and appends the new
    // one, so daily, weekly, daily leaves weekly first and the second daily last.
    EXPECT_THAT(NotificationServices::Scheduled(),
                ElementsAre(Reminder("weekly", "other"), Reminder("daily", "second")));

    RunFrames(1);
    EXPECT_THAT(scheduleAnswers, ElementsAre(ScheduleAnswer{true, ""}, ScheduleAnswer{true, ""},
                                             ScheduleAnswer{true, ""}));
    NotificationServices::CancelAllScheduledNotifications();
    EXPECT_THAT(NotificationServices::Scheduled(), IsEmpty());
    // Cancelling does not touch the log of requests, which counts all three calls although at most
    // two notifications were scheduled together.
    EXPECT_EQ(NotificationServices::ScheduleRequests().size(), 3u);
}

TEST_F(NotificationServicesTest, RefusedSchedulesAnswerTheirErrorAndKeepNothing) {
    struct Case {
        std::string sandboxError;
        double interval;
        bool repeats;
        std::string error;
    };
    // The first interval is valid, so the refusal comes from the sandbox alone. The two rows of 59
    // seconds differ just in repeating: the 60 second minimum applies to repeats, and a single
    // notification needs no more than a positive interval.
    const std::vector<Case> cases{
        {"Quota exceeded", 3600, true, "Quota exceeded"},
        {"", 0, false, "The time interval must be greater than 0."},
        {"", 59, true, "The time interval must be at least 60 seconds if repeating."},
        {"", 59, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        scheduleAnswers.clear();
        // Empties the store between rounds, so the size checked below counts this round's
        // notification and no earlier one.
        NotificationServices::CancelAllScheduledNotifications();
        Sandbox().scheduleError = c.sandboxError;
        Schedule({"id", "title", "body", {c.interval, c.repeats}});
        RunFrames(1);
        EXPECT_THAT(scheduleAnswers, ElementsAre(ScheduleAnswer{c.error.empty(), c.error}));
        EXPECT_EQ(NotificationServices::Scheduled().size(), c.error.empty() ? 1u : 0u);
    }
}

TEST_F(NotificationServicesTest, OnlyAnUndeterminedPermissionIsAskedAndTheAnswerIsKept) {
    Sandbox().permissionAnswer = Status::Denied;
    EXPECT_EQ(Settings(), Status::NotDetermined);
    RequestPermission();
    EXPECT_THAT(permissionAnswers, IsEmpty());
    // The status changes together with the answer, not when the request is made.
    EXPECT_EQ(NotificationServices::PermissionStatus(), Status::NotDetermined);
    RunFrames(1);
    EXPECT_THAT(permissionAnswers, ElementsAre(Status::Denied));

    Sandbox().permissionAnswer = Status::Authorized;  // the phone does not ask again
    RequestPermission();
    RunFrames(1);
    // The second request is answered with the kept Denied, although the sandbox would now say
    // Authorized. Both calls still count as requests.
    EXPECT_THAT(permissionAnswers, ElementsAre(Status::Denied, Status::Denied));
    EXPECT_EQ(Settings(), Status::Denied);
    EXPECT_EQ(NotificationServices::PermissionRequests().size(), 2u);
}

TEST_F(NotificationServicesTest, ScheduledNotificationsAndPermissionSurviveARelaunch) {
    RequestPermission();
    Schedule(Reminder("daily", "body", 86400));
    RunFrames(1);

    // Starts the process anew over the same data folder, so whatever is found afterwards was read
    // back from the file.
    Relaunch();
    EXPECT_THAT(NotificationServices::Scheduled(), ElementsAre(Reminder("daily", "body", 86400)));
    // This test sets no permissionAnswer, so Authorized comes from the sandbox's default.
    EXPECT_EQ(Settings(), Status::Authorized);
    EXPECT_THAT(NotificationServices::ScheduleRequests(), IsEmpty());  // asked in the last run
}

TEST_F(NotificationServicesTest, AnUnreadableStoreIsSetAsideAndTheServiceStartsEmpty) {
    // The JSON is well formed, but "Sometimes" is no known status, and one bad value is enough to
    // set the whole file aside. The file is written before the service is first used here.
    WriteDataFile("notifications.json", R"({"permissionStatus": "Sometimes"})");
    EXPECT_EQ(Settings(), Status::NotDetermined);
    EXPECT_TRUE(Captured().Contains(
        engine::LogLevel::Error,
        "notifications.json unreadable (permissionStatus: expected one of NotDetermined, Denied, "
        "Authorized, Provisional), set aside as notifications.json.bad"));
    EXPECT_TRUE(std::filesystem::exists(DataFolder() / "notifications.json.bad"));
}

TEST_F(NotificationServicesTest, SandboxIsReadFromItsFileInTheDataFolder) {
    WriteDataFile("sandbox-services.json",
                  R"({"permissionAnswer": "Provisional", "scheduleError": "Offline"})");
    // The relaunch comes after the write so that the new process starts with these settings.
    Relaunch();
    RequestPermission();
    Schedule(Reminder("daily", "body"));
    RunFrames(1);
    EXPECT_THAT(permissionAnswers, ElementsAre(Status::Provisional));
    EXPECT_THAT(scheduleAnswers, ElementsAre(ScheduleAnswer{false, "Offline"}));
}

}  // namespace
