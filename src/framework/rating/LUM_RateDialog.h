#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "shared/Singleton.h"

namespace engine {
class Button;
class GameObject;
class Image;
class InputField;
class Slider;
class WebRequest;
}  // namespace engine

namespace quillon::lumen {

// The rating dialog: one to five stars, a review for low ratings, sent to the back end with this
// installation's user id. Lives for the whole process once created, hidden between uses.
class LUM_RateDialog : public shared::SingletonPersistent<LUM_RateDialog> {
public:
    static constexpr std::size_t kMaxReviewCharacters = 1000;
    static constexpr const char* kUserIdKey = "UserId";
    static constexpr const char* kRatingKey = "Rating";

    engine::Ref<engine::GameObject> ratingPanel;
    engine::Ref<engine::GameObject> bgPanel;
    engine::Ref<engine::GameObject> feedbackPanel;
    engine::Ref<engine::Slider> ratingSlider;
    std::string defaultStar;
    std::string filledStar;
    engine::Ref<engine::Button> submitratingButton;
    engine::Ref<engine::Button> closeRateButton;
    std::vector<engine::Ref<engine::Image>> starImages;
    engine::Ref<engine::InputField> reviewInputField;
    engine::Ref<engine::GameObject> loaderObject;
    engine::Ref<engine::GameObject> rateButton;
    engine::Ref<engine::Button> submitFeedbackButton;
    engine::Ref<engine::Button> skipFeedbackButton;
    engine::Ref<engine::Button> closeFeedbackButton;
    int32_t currentRating = 0;
    std::string userId;
    bool skipFeedback = false;
    bool skipRating = false;

    void Init();
    void ShowRateDialog();
    void ShowFeedbackDialog(bool skip);
    void OnRatingValueChanged(float value);
    void UpdateStars(int rating);
    void OnFeedbackValueChanged(const std::string& value);
    void SubmitRating();
    void SubmitFeedback();
    engine::Routine SubmitFeedbackRoutine(int rating, std::string review);
    void SkipFeedback();
    void CloseRateDialog();
    void CloseFeedbackDialog();

    // A review request is waiting for its answer.
    bool Sending() const { return request_ != nullptr; }

private:
    void SubmissionFailed();
    std::string ReviewText() const;
    void ClearReview();

    std::shared_ptr<engine::WebRequest> request_;
};

}  // namespace quillon::lumen
