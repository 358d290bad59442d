/*
 * Runs a rating dialog of two panels over one shared background: stars first, then a written
 * review if the rating is below four. Init must run before use, as it connects the controls, hides
 * the panels and settles the user id. Both ways lead to SubmitFeedback, which starts a routine
 * that sends the rating and waits for the answer; while request_ is set, further submits are
 * dropped. skipFeedback marks a rating sent without a review, and skipRating a feedback panel
 * whose Skip button sends nothing. The rating is stored only after a successful answer.
 */
#include "framework/rating/LUM_RateDialog.h"

#include <cmath>

#include <fmt/format.h>

#include "framework/notifications/NotificationSystem.h"
#include "framework/rating/RateSystem.h"
#include "framework/session/EventsManager.h"
#include "framework/session/KitBackend.h"
#include "framework/settings/LUMSettings.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Process.h"
#include "platform/io/Preferences.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/web/WebRequest.h"
#include "shared/BackendRequests.h"
#include "shared/SharedUtils.h"

namespace quillon::lumen {

namespace {

using shared::SharedUtils;

constexpr const char* kFailedToast = "Failed. Try again Later !";
constexpr int kLowestRating = 1;
constexpr int kHighestRating = 5;
constexpr int kGoodRating = 4;

void LogLum(const std::string& message, SharedUtils::MessageTypes type) {
    SharedUtils::Log(message, SharedUtils::MessageSource::LUM, type);
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

// The event is chosen at compile time: onClick where the view has one, otherwise onValueChanged.
// Clearing first keeps a single subscription when Init runs twice, but it also drops listeners
// added elsewhere.
template <class View, class Owner, class Method>
void ReplaceListener(const engine::Ref<View>& view, Owner* owner, Method method) {
    if (view) {
        if constexpr (requires { view->onClick; }) {
            view->onClick.Clear();
            view->onClick.Subscribe(owner, method);
        } else {
            view->onValueChanged.Clear();
            view->onValueChanged.Subscribe(owner, method);
        }
    }
}

void ShowToast(const std::string& message, NotificationType type) {
    NotificationSystem::ShowToast(message, type, NotificationPosition::Bottom);
}

engine::Preferences& Prefs() {
    return engine::Process::Current().Prefs();
}

}  // namespace

void LUM_RateDialog::Init() {
    ReplaceListener(ratingSlider, this, &LUM_RateDialog::OnRatingValueChanged);
    ReplaceListener(submitratingButton, this, &LUM_RateDialog::SubmitRating);
    ReplaceListener(submitFeedbackButton, this, &LUM_RateDialog::SubmitFeedback);
    ReplaceListener(reviewInputField, this, &LUM_RateDialog::OnFeedbackValueChanged);
    ReplaceListener(closeRateButton, this, &LUM_RateDialog::CloseRateDialog);
    ReplaceListener(closeFeedbackButton, this, &LUM_RateDialog::CloseFeedbackDialog);
    ReplaceListener(skipFeedbackButton, this, &LUM_RateDialog::SkipFeedback);
    if (reviewInputField) {
        reviewInputField->characterLimit = static_cast<int>(kMaxReviewCharacters);
    }
    // Brings currentRating and the stars into line with the slider; without a slider the rating is
    // 0 and no star is filled.
    OnRatingValueChanged(ratingSlider ? ratingSlider->Value() : 0);
    for (const auto* object :
         {&bgPanel, &ratingPanel, &feedbackPanel, &loaderObject, &rateButton}) {
        SetActive(*object, false);
    }
    if (!Prefs().HasKey(kUserIdKey)) {
        // An empty id is not stored, so the next Init tries again. Once stored, the id is kept for
        // later runs.
        if (const std::string id = RateSystem::GenerateRandomUserId(); !id.empty()) {
            Prefs().SetString(kUserIdKey, id);
            Prefs().Save();
        }
    }
    userId = Prefs().GetString(kUserIdKey);
}

// A slider at 2.5 gives 2 and one at 3.5 gives 4, so 3.5 already counts as a good rating in
// SubmitRating.
void LUM_RateDialog::OnRatingValueChanged(float value) {
    currentRating = static_cast<int32_t>(std::nearbyint(value));  // halves to the even neighbour
    UpdateStars(currentRating);
}

void LUM_RateDialog::UpdateStars(int rating) {
    for (size_t i = 0; i < starImages.size(); ++i) {
        if (starImages[i]) {
            // The index counts from 0, so a rating of 3 fills images 0, 1 and 2.
            starImages[i]->sprite = static_cast<int>(i) < rating ? filledStar : defaultStar;
        }
    }
}

void LUM_RateDialog::ShowRateDialog() {
    skipFeedback = false;
    currentRating = Prefs().GetInt(kRatingKey, 0);
    ClearReview();
    if (ratingSlider) {
        // Set without notifying, so OnRatingValueChanged does not run and the stars are updated by
        // hand below.
        ratingSlider->SetValueWithoutNotify(static_cast<float>(currentRating));
    }
    UpdateStars(currentRating);
    SetActive(loaderObject, false);
    SetActive(bgPanel, true);
    SetActive(ratingPanel, true);
    SetActive(feedbackPanel, false);
    EventsManager::GenericDesignEvent("rateus_open");
}

// Pass true for skip when no rating came before: the Skip button then only closes the dialog.
// Submit stays disabled until the review has text.
void LUM_RateDialog::ShowFeedbackDialog(bool skip) {
    skipFeedback = false;
    if (submitFeedbackButton) {
        submitFeedbackButton->interactable = false;
    }
    SetActive(loaderObject, false);
    SetActive(bgPanel, true);
    SetActive(ratingPanel, false);
    SetActive(feedbackPanel, true);
    skipRating = skip;
    EventsManager::GenericDesignEvent("feedback_open");
}

void LUM_RateDialog::OnFeedbackValueChanged(const std::string& value) {
    if (submitFeedbackButton) {
        submitFeedbackButton->interactable = !value.empty();
    }
}

void LUM_RateDialog::SubmitRating() {
    if (Sending()) {
        return;
    }
    LogLum(fmt::format("Current Rating: {0}", currentRating), SharedUtils::MessageTypes::Info);
    if (currentRating < kGoodRating) {
        // The order matters: closing the rating panel also hides the shared background, and
        // opening the feedback panel shows it again.
        CloseRateDialog();
        ShowFeedbackDialog(false);
    } else {
        // Must be set before the call, which reads it to send an empty review.
        skipFeedback = true;
        SubmitFeedback();
    }
    EventsManager::GenericDesignEvent("rateus_submited");
}

void LUM_RateDialog::SkipFeedback() {
    // A rating that differs from the stored one is still sent, without the review: stored 5 and
    // now 2 sends 2, while stored 2 and now 2 just closes.
    if (!skipRating && Prefs().GetInt(kRatingKey, 0) != currentRating) {
        skipFeedback = true;
        SubmitFeedback();
        return;
    }
    CloseRateDialog();
    CloseFeedbackDialog();
}

void LUM_RateDialog::SubmitFeedback() {
    if (Sending()) {
        return;
    }
    // The text is taken before the routine starts, because closing the feedback panel clears the
    // field.
    const std::string review = skipFeedback ? "" : ReviewText();
    LogLum(fmt::format("Submitting Rating: {0} Feedback: {1}", currentRating, review),
           SharedUtils::MessageTypes::Info);
    StartRoutine(SubmitFeedbackRoutine(currentRating, review));
}

engine::Routine LUM_RateDialog::SubmitFeedbackRoutine(int rating, std::string review) {
    // Kept in a local because opening either panel during the wait resets skipFeedback, and the
    // thanks must match what was sent.
    const bool withoutReview = skipFeedback;
    if (withoutReview) {
        CloseRateDialog();
        CloseFeedbackDialog();
    } else {
        SetActive(loaderObject, true);
    }
    // This check and the next come before request_ is set, so a refusal leaves Sending false and
    // the player can submit again.
    if (LUMSettings::GetProjectID() == -1) {
        LogLum("Project Id hasn't been assigned. Please sync this project !",
               SharedUtils::MessageTypes::Error);
        SubmissionFailed();
        co_return;
    }
    // Zero gets this far when no star was chosen and no rating is stored.
    if (rating < kLowestRating || rating > kHighestRating) {
        LogLum(
            fmt::format("Rating {0} is not from {1} to {2}", rating, kLowestRating, kHighestRating),
            SharedUtils::MessageTypes::Error);
        SubmissionFailed();
        co_return;
    }
    request_ = shared::MakeReviewRequest(KitBackendIdentity(), userId, rating, review);
    request_->Send();
    // The local pointer keeps the request alive through the wait and the switch, independently of
    // the member.
    const std::shared_ptr<engine::WebRequest> request = request_;
    co_await request;
    switch (request->Result()) {
        case engine::WebRequestResult::Success:
            RateSystem::OnFeedbackSubmitted().Raise();
            ShowToast(withoutReview ? "Thank you for your rating." : "Thank you for your feedback.",
                      NotificationType::Info);
            // ShowRateDialog starts from this value and SkipFeedback compares with it, so a failed
            // submission must not change it.
            Prefs().SetInt(kRatingKey, rating);
            Prefs().Save();
            LogLum("Feedback submitted successfully", SharedUtils::MessageTypes::Info);
            CloseRateDialog();
            CloseFeedbackDialog();
            break;
        case engine::WebRequestResult::ConnectionError:
            LogLum("Error while submitting feedback: " + request->Error(),
                   SharedUtils::MessageTypes::Error);
            CloseRateDialog();
            CloseFeedbackDialog();
            ShowToast(kFailedToast, NotificationType::Error);
            break;
        case engine::WebRequestResult::ProtocolError:
            ShowToast(kFailedToast, NotificationType::Error);
            LogLum("Error while submitting feedback: " + request->Error(),
                   SharedUtils::MessageTypes::Error);
            EventsManager::GenericDesignEvent("feedback_submitted");
            CloseRateDialog();
            CloseFeedbackDialog();
            break;
        default:
            // This outcome closes no panel, so an open review keeps its text for another try.
            SubmissionFailed();
            break;
    }
    // Ends the sending state; submits are accepted again from here on.
    request_.reset();
    skipFeedback = false;
}

void LUM_RateDialog::SubmissionFailed() {
    SetActive(loaderObject, false);
    ShowToast(kFailedToast, NotificationType::Error);
    skipFeedback = false;
}

void LUM_RateDialog::CloseRateDialog() {
    SetActive(loaderObject, false);
    SetActive(ratingPanel, false);
    SetActive(bgPanel, false);
    EventsManager::GenericDesignEvent("rateus_close");
}

// Also clears the review, unlike CloseRateDialog. Calling both is how the whole dialog is closed,
// and each sends its own close event whether or not its panel was open.
void LUM_RateDialog::CloseFeedbackDialog() {
    SetActive(loaderObject, false);
    SetActive(feedbackPanel, false);
    SetActive(bgPanel, false);
    ClearReview();
    EventsManager::GenericDesignEvent("feedback_close");
}

std::string LUM_RateDialog::ReviewText() const {
    return reviewInputField ? reviewInputField->Text() : "";
}

void LUM_RateDialog::ClearReview() {
    if (reviewInputField) {
        reviewInputField->SetText("");
    }
}

}  // namespace quillon::lumen
