/*
 * Builds the object tree of the rating dialog and hands its views to the LUM_RateDialog component.
 * Small helpers make boxes, buttons and panels; one builder per panel uses them and fills the
 * dialog's fields as it goes, so the dialog works from references and not from object names. No
 * listener is connected and nothing is hidden here: that is left to LUM_RateDialog::Init, which
 * must run on the result.
 */
#include "framework/rating/RateDialogTemplate.h"

#include <string>

#include "framework/rating/LUM_RateDialog.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace quillon::lumen {

namespace {

constexpr int kAboveScreens = 900;  // under the fader
constexpr engine::Color kShade{0, 0, 0, 0.6f};
constexpr engine::Color kPanelColor{0.96f, 0.92f, 0.84f, 1};
constexpr engine::Color kButtonColor{0.45f, 0.28f, 0.15f, 1};  // white labels read on it
constexpr glm::vec2 kButtonSize{240, 60};
constexpr glm::vec2 kStarSize{80, 80};
constexpr float kStarSpacing = 100;
// Sets both the number of star images and the top of the slider. It must agree with the highest
// rating that LUM_RateDialog accepts, or the top stars could not be submitted.
constexpr int kStars = 5;

engine::GameObject& AddBox(engine::GameObject& parent, const std::string& name, glm::vec2 position,
                           glm::vec2 size) {
    engine::GameObject& box = parent.CreateChild(name);
    auto& rect = box.AddComponent<engine::RectTransform>();
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return box;
}

engine::GameObject& AddStretched(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& box = parent.CreateChild(name);
    box.AddComponent<engine::RectTransform>().Stretch();
    return box;
}

engine::Button& AddButton(engine::GameObject& parent, const std::string& name,
                          const std::string& label, glm::vec2 position) {
    engine::GameObject& object = AddBox(parent, name, position, kButtonSize);
    object.AddComponent<engine::Image>().color = kButtonColor;
    auto& text = AddStretched(object, "Label").AddComponent<engine::Text>();
    text.text = label;
    // The label covers the whole button, so it must let touches through to it.
    text.raycastTarget = false;
    return object.AddComponent<engine::Button>();
}

engine::GameObject& AddPanel(engine::GameObject& canvas, const std::string& name) {
    engine::GameObject& panel = AddBox(canvas, name, {0, 0}, {1000, 640});
    panel.AddComponent<engine::Image>().color = kPanelColor;
    return panel;
}

void BuildRatingPanel(engine::GameObject& canvas, LUM_RateDialog& dialog) {
    engine::GameObject& panel = AddPanel(canvas, "RatingPanel");
    engine::GameObject& stars = AddBox(panel, "Stars", {0, 120}, {kStarSpacing * kStars, 100});
    for (int i = 0; i < kStars; ++i) {
        // Centres the row on its box: for five stars the offsets are -200, -100, 0, 100 and 200.
        engine::GameObject& star = AddBox(stars, std::to_string(i + 1),
                                          {(i - (kStars - 1) / 2.0f) * kStarSpacing, 0}, kStarSize);
        auto& image = star.AddComponent<engine::Image>();
        image.raycastTarget = false;
        // The order of adding is the order of filling, since UpdateStars goes by index; the
        // leftmost star must come first.
        dialog.starImages.emplace_back(&image);
    }
    // As wide as the row of stars, so positions along the slider correspond roughly to the stars
    // above it.
    auto& slider = AddBox(panel, "RatingSlider", {0, 0}, {kStarSpacing * kStars, 40})
                       .AddComponent<engine::Slider>();
    // The range starts at 0, which stands for no star chosen and is refused on sending. Values
    // between whole numbers are rounded by OnRatingValueChanged.
    slider.minValue = 0;
    slider.maxValue = kStars;
    dialog.ratingSlider = slider;
    dialog.submitratingButton = AddButton(panel, "SubmitButton", "Submit", {-150, -200});
    dialog.closeRateButton = AddButton(panel, "CloseButton", "Close", {150, -200});
    // Kept as an object and not as a button: the dialog hides it in Init and connects no listener
    // to it.
    dialog.rateButton = AddButton(panel, "RateButton", "Rate", {0, -280}).GetGameObject();
    dialog.ratingPanel = panel;
}

void BuildFeedbackPanel(engine::GameObject& canvas, LUM_RateDialog& dialog) {
    engine::GameObject& panel = AddPanel(canvas, "FeedbackPanel");
    engine::GameObject& input = AddBox(panel, "ReviewInput", {0, 60}, {800, 300});
    input.AddComponent<engine::Image>();
    dialog.reviewInputField = input.AddComponent<engine::InputField>();
    // The button names repeat those of the rating panel, so a search by name alone would be
    // ambiguous.
    dialog.submitFeedbackButton = AddButton(panel, "SubmitButton", "Submit", {-280, -220});
    dialog.skipFeedbackButton = AddButton(panel, "SkipButton", "Skip", {0, -220});
    dialog.closeFeedbackButton = AddButton(panel, "CloseButton", "Close", {280, -220});
    dialog.feedbackPanel = panel;
}

}  // namespace

engine::GameObject& BuildRateDialog() {
    engine::GameObject& root = engine::GameObject::Create("Rate-Dialog");
    root.AddComponent<engine::RectTransform>().Stretch();
    engine::GameObject& canvas = AddStretched(root, "Canvas");
    canvas.AddComponent<engine::Canvas>().sortingOrder = kAboveScreens;
    // The component sits on the root, which the dialog's own methods never hide; they switch only
    // the objects below the canvas, so its routine keeps an active owner while the panels are
    // closed.
    auto& dialog = root.AddComponent<LUM_RateDialog>();
    dialog.defaultStar = "UI/Rate/StarEmpty";
    dialog.filledStar = "UI/Rate/StarFilled";
    engine::GameObject& background = AddStretched(canvas, "Background");
    background.AddComponent<engine::Image>().color = kShade;
    dialog.bgPanel = background;
    BuildRatingPanel(canvas, dialog);
    BuildFeedbackPanel(canvas, dialog);
    engine::GameObject& loader = AddBox(canvas, "Loader", {0, 0}, {160, 160});
    loader.AddComponent<engine::Image>().sprite = "UI/Rate/Loader";
    // Shown only while a review is being sent; Init hides it along with the panels.
    dialog.loaderObject = loader;
    return root;
}

}  // namespace quillon::lumen
