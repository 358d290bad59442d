/*
 * Plays a user's way through the rating dialog with UiDriver and compares what the user sees, what
 * the preferences keep and what a real back end process has stored. SetUp starts the back end and
 * points the settings at it, a test opens a popup through RateSystem and drags, types or clicks,
 * WaitAnswer runs frames until the request is over, and Reviews asks the back end directly. High
 * ratings go out from the rating panel, low ones lead to the feedback panel first. The
 * parameterised tests at the end cover sends that fail.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/backend/BackendTestData.h"
#include "framework/FrameworkTemplates.h"
#include "framework/notifications/LUM_NotificationToast.h"
#include "framework/rating/LUM_RateDialog.h"
#include "framework/rating/RateSystem.h"
#include "framework/settings/LUMSettings.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Process.h"
#include "platform/io/Preferences.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiDriver.h"
#include "platform/web/WebRequest.h"
#include "support/InOrder.h"
#include "support/RunningBackend.h"
#include "support/TestProcess.h"

namespace {

using quillon::lumen::LUM_RateDialog;
using quillon::lumen::LUMSettings;
using quillon::lumen::RateSystem;

// Object paths inside the dialog's template. They are used both to drive the controls and to look
// objects up, so they must follow the names in the template.
constexpr const char* kStars = "Rate-Dialog/Canvas/RatingPanel/RatingSlider";
constexpr const char* kSubmitRating = "Rate-Dialog/Canvas/RatingPanel/SubmitButton";
constexpr const char* kRatingPanel = "Rate-Dialog/Canvas/RatingPanel";
constexpr const char* kFeedbackPanel = "Rate-Dialog/Canvas/FeedbackPanel";
constexpr const char* kReview = "Rate-Dialog/Canvas/FeedbackPanel/ReviewInput";
constexpr const char* kSubmitFeedback = "Rate-Dialog/Canvas/FeedbackPanel/SubmitButton";
constexpr const char* kSkip = "Rate-Dialog/Canvas/FeedbackPanel/SkipButton";
constexpr const char* kLoader = "Rate-Dialog/Canvas/Loader";
constexpr const char* kFailed = "Failed. Try again Later !";

// The dialog on a screen with a canvas, against a running back end.
class RateDialogTest : public testing_support::TestProcess {
protected:
    void SetUp() override {
        // The base class goes first, because the data folder is used just below.
        TestProcess::SetUp();
        // Each test starts its own back end on a copy of the sample data, as the checks count
        // stored reviews from zero.
        backend_ = std::make_unique<testing_support::RunningBackend>(
            backend_test::CopySampleData(DataFolder()), DataFolder() / "backend.txt");
        // Checked before the address is used below.
        ASSERT_TRUE(backend_->Ready());
        Prepare(backend_->BaseURL());
    }

    // Kept apart from SetUp so that a test can call it again after Relaunch, while the same back
    // end goes on running.
    void Prepare(const std::string& url) {
        LUMSettings::Instance().BackendURL = url;
        quillon::lumen::RegisterFrameworkTemplates();
        engine::GameObject& screen = engine::GameObject::Create("Screen");
        screen.AddComponent<engine::RectTransform>().Stretch();
        screen.AddComponent<engine::Canvas>();
        RunFrames(1);
    }

    // Turns a step that could not be done into a failure that describes the object at the path.
    // The ASSERT leaves this helper only, so the test itself continues.
    static void Act(engine::UiResult result, const std::string& path) {
        ASSERT_EQ(result, engine::UiResult::Done) << engine::UiDriver::Describe(path);
    }
    static void Rate(float stars) { Act(engine::UiDriver::Drag(kStars, stars), kStars); }
    static void Click(const std::string& path) { Act(engine::UiDriver::Click(path), path); }
    static void Type(const std::string& text) {
        Act(engine::UiDriver::Type(kReview, text), kReview);
    }
    // An object that does not exist counts as inactive, so a check for false holds whether the
    // dialog was hidden or destroyed. An inactive parent makes it false as well.
    static bool Active(const std::string& path) {
        const engine::GameObject* object = engine::FindObject(path);
        return object != nullptr && object->ActiveInHierarchy();
    }
    static LUM_RateDialog& Dialog() { return *LUM_RateDialog::Instance(); }
    // Gives an empty string when there is no toast or it has no text, so a comparison fails with a
    // readable message instead of crashing.
    static std::string Toast() {
        const auto* toast = engine::FindObjectOfType<quillon::lumen::LUM_NotificationToast>();
        const auto* text =
            toast ? toast->GetGameObject().GetComponentInChildren<engine::Text>() : nullptr;
        return text ? text->text : "";
    }
    engine::Preferences& Prefs() { return Process().Prefs(); }

    // Frames until the review request is answered (in real time).
    void WaitAnswer() {
        // The answer comes from another process in real time, so each frame is followed by a sleep
        // of 1 ms. The limit of 5000 rounds makes a lost answer end in failed checks after some
        // seconds and not in a hang. With nothing being sent the loop is skipped and one frame
        // runs.
        for (int i = 0; i < 5000 && Dialog().Sending(); ++i) {
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        RunFrames(1);
    }

    // The reviews the back end keeps for the sample project.
    nlohmann::json Reviews() const {
        auto request = engine::WebRequest::Get(backend_->BaseURL() + "/review/list?pid=4127");
        // Uses the sample signature and the back end's own address, not the values in LUMSettings,
        // so the list stays readable in tests that put wrong values there.
        request->SetRequestHeader("signature", backend_test::kSignature);
        request->Send();
        if (!request->Wait(10) || request->Result() != engine::WebRequestResult::Success) {
            return nullptr;
        }
        return nlohmann::json::parse(request->Text())["Reviews"];
    }

    // Held by pointer because it can be built only in SetUp, once the data folder is there.
    std::unique_ptr<testing_support::RunningBackend> backend_;
};

TEST_F(RateDialogTest, FiveStarsAreSentAtOnceWithAnEmptyReviewAndTheInstallationsId) {
    RateSystem::ShowRatePopup();
    ASSERT_TRUE(Active(kRatingPanel));
    Rate(5);
    Click(kSubmitRating);
    EXPECT_FALSE(Active(kRatingPanel));  // closed at once, the request runs unseen
    EXPECT_FALSE(Active(kFeedbackPanel));
    WaitAnswer();

    const nlohmann::json reviews = Reviews();
    ASSERT_EQ(reviews.size(), 1u) << reviews;
    EXPECT_EQ(reviews[0]["Rating"], 5);
    EXPECT_EQ(reviews[0]["Review"], "");
    // The id sent must be the one stored in the preferences, not one drawn for this request.
    EXPECT_EQ(reviews[0]["UserId"], Prefs().GetString("UserId"));
    EXPECT_EQ(Toast(), "Thank you for your rating.");
    // The rating is stored after a successful send; the failure tests below show that it stays as
    // it was otherwise.
    EXPECT_EQ(Prefs().GetInt("Rating"), 5);
    EXPECT_TRUE(Captured().Contains("[LUMEN] Feedback submitted successfully"));
}

TEST_F(RateDialogTest, TwoStarsAreSentOnlyWithAWrittenReview) {
    RateSystem::ShowRatePopup();
    Rate(2);
    Click(kSubmitRating);
    ASSERT_TRUE(Active(kFeedbackPanel));
    // The button stays off until something is written, so a low rating cannot leave this panel
    // through submit without a review.
    EXPECT_FALSE(engine::UiDriver::Find<engine::Button>(kSubmitFeedback)->IsInteractable());
    EXPECT_EQ(Reviews().size(), 0u);

    Type("The lasso is too short");
    Click(kSubmitFeedback);
    EXPECT_TRUE(Active(kLoader));
    // Act requires this click to go through, so the single review counted below shows that the
    // dialog itself ignored it.
    Click(kSubmitFeedback);  // a second submit while the first is in flight
    WaitAnswer();

    const nlohmann::json reviews = Reviews();
    ASSERT_EQ(reviews.size(), 1u) << reviews;
    EXPECT_EQ(reviews[0]["Rating"], 2);
    EXPECT_EQ(reviews[0]["Review"], "The lasso is too short");
    EXPECT_EQ(Toast(), "Thank you for your feedback.");
    EXPECT_FALSE(Active(kLoader));
    EXPECT_FALSE(Active(kFeedbackPanel));
}

TEST_F(RateDialogTest, AReviewIsCutTo1000Characters) {
    RateSystem::ShowRatePopup();
    Rate(1);
    Click(kSubmitRating);
    // The letter takes one byte in UTF-8, so size() below counts characters: 1500 are typed and
    // 1000 arrive.
    Type(std::string(1500, 'x'));
    Click(kSubmitFeedback);
    WaitAnswer();
    const nlohmann::json reviews = Reviews();
    ASSERT_EQ(reviews.size(), 1u);
    EXPECT_EQ(reviews[0]["Review"].get<std::string>().size(), 1000u);
}

TEST_F(RateDialogTest, SkipSendsTheRatingWithoutReviewOnlyWhenItChanged) {
    // Stored before the popup opens, because the dialog takes its starting rating from here.
    Prefs().SetInt("Rating", 3);
    RateSystem::ShowRatePopup();
    Click(kSubmitRating);  // the stored 3 preselected
    // The rating is still the stored 3, so skipping has nothing new to send.
    Click(kSkip);
    WaitAnswer();
    EXPECT_EQ(Reviews().size(), 0u);
    EXPECT_FALSE(Active(kFeedbackPanel));

    // In the second round 2 differs from the stored 3, so skip does send, and the text typed
    // before it is dropped.
    RateSystem::ShowRatePopup();
    Rate(2);
    Click(kSubmitRating);
    Type("typed, then skipped");
    Click(kSkip);
    WaitAnswer();
    const nlohmann::json reviews = Reviews();
    ASSERT_EQ(reviews.size(), 1u);
    EXPECT_EQ(reviews[0]["Rating"], 2);
    EXPECT_EQ(reviews[0]["Review"], "");
    EXPECT_EQ(Toast(), "Thank you for your rating.");
}

TEST_F(RateDialogTest, SliderValuesRoundHalvesToEven) {
    RateSystem::ShowRatePopup();
    // A half goes to its even neighbour: 2.5 gives 2 and 3.5 gives 4, while 0.5 gives 0. Rounding
    // halves up would give 3 and 1 for the first and last. The 4.4 shows plain rounding to the
    // nearest.
    for (const auto& [value, stars] : {std::pair{2.5f, 2}, {3.5f, 4}, {4.4f, 4}, {0.5f, 0}}) {
        Rate(value);
        EXPECT_EQ(Dialog().currentRating, stars) << value;
        // Star i is filled when i is below the rating, so a rating of 2 fills images 0 and 1 and a
        // rating of 0 fills none.
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(Dialog().starImages[i]->sprite,
                      i < stars ? Dialog().filledStar : Dialog().defaultStar)
                << value << " star " << i;
        }
    }
}

TEST_F(RateDialogTest, TheUserIdIsDrawnOnceAndKeptAcrossRuns) {
    RateSystem::ShowRatePopup();
    // Opening the popup is enough to create and store the id; nothing has been sent yet.
    const std::string id = Prefs().GetString("UserId");
    ASSERT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of(RateSystem::chars), std::string::npos);
    // Two draws of 32 characters can match only by a negligible chance.
    EXPECT_NE(RateSystem::GenerateRandomUserId(), RateSystem::GenerateRandomUserId());

    // The new run needs its settings, templates and screen again. It opens the dialog through the
    // other popup, so the id must be kept whichever way the dialog is entered.
    Relaunch();
    Prepare(backend_->BaseURL());
    RateSystem::ShowFeedbackPopup();
    EXPECT_EQ(Dialog().userId, id);
    EXPECT_TRUE(Captured().Contains("[LUMEN] Feedback Dialogue Loaded"));
}

// Sends that fail or cannot start: the busy indicator goes, the failure toast shows and the stored
// rating stays.
struct FailedSend {
    const char* name;
    const char* url;  // nullptr: the running back end
    int projectId;
    const char* signature;
    int rating;
    // The start of the expected log line. The rest is left open, since the text of a connection
    // error can vary.
    const char* logged;
};

// Found by GoogleTest through argument-dependent lookup, so it has to stay in the namespace of
// FailedSend.
void PrintTo(const FailedSend& send, std::ostream* out) {
    *out << send.name;
}

class RateDialogFailureTest : public RateDialogTest,
                              public testing::WithParamInterface<FailedSend> {};

TEST_P(RateDialogFailureTest, ClosesTheIndicatorAndShowsTheFailureToast) {
    const FailedSend& send = GetParam();
    if (send.url != nullptr) {
        // Overrides the address that SetUp has already put in place.
        LUMSettings::Instance().BackendURL = send.url;
    }
    LUMSettings::Instance().ProjectID = send.projectId;
    LUMSettings::Instance().UserSignature = send.signature;
    // Differs from the ratings 2 and 0 used in the cases, so a send that wrongly stored its rating
    // would show.
    Prefs().SetInt("Rating", 4);
    RateSystem::ShowFeedbackPopup();
    // The feedback popup skips the panel with the slider, so the rating is set directly. This has
    // to wait until the popup is open, because Dialog() needs a live instance.
    Dialog().currentRating = send.rating;
    Type("Slow horse");
    Click(kSubmitFeedback);
    WaitAnswer();

    EXPECT_FALSE(Active(kLoader));
    EXPECT_EQ(Toast(), kFailed);
    EXPECT_EQ(Prefs().GetInt("Rating"), 4);
    EXPECT_TRUE(
        testing_support::HasLine(Captured(), send.logged, testing_support::LineMatch::Prefix));
    // Asks the running back end even in the case whose send went to another address.
    EXPECT_EQ(Reviews().size(), 0u);
}

// Each case spoils one value and leaves the others valid: the project id, the address, the
// signature or the rating. The names become part of the test names, where GoogleTest allows only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Sends, RateDialogFailureTest,
    testing::Values(
        FailedSend{"NoProjectId", nullptr, -1, backend_test::kSignature, 2,
                   "[LUMEN] Project Id hasn't been assigned. Please sync this project !"},
        FailedSend{"NobodyListens", "http://127.0.0.1:1", 4127, backend_test::kSignature, 2,
                   "[LUMEN] Error while submitting feedback: "},
        FailedSend{"Refused", nullptr, 4127, "wrong-signature", 2,
                   "[LUMEN] Error while submitting feedback: HTTP/1.1 401"},
        FailedSend{"NoRating", nullptr, 4127, backend_test::kSignature, 0,
                   "[LUMEN] Rating 0 is not from 1 to 5"}),
    [](const testing::TestParamInfo<FailedSend>& param) { return std::string(param.param.name); });

}  // namespace
