#pragma once

namespace engine {
class GameObject;
}

namespace quillon::lumen {

// The rating dialog template, the same for both orientations:
//   Rate-Dialog/Canvas/Background, .../Loader,
//   .../RatingPanel/{Stars/1..5, RatingSlider, SubmitButton, CloseButton, RateButton},
//   .../FeedbackPanel/{ReviewInput, SubmitButton, SkipButton, CloseButton}.
engine::GameObject& BuildRateDialog();

}  // namespace quillon::lumen
