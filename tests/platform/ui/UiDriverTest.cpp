/*
 * Runs a UI driver against a small main menu and checks, for each call, the result code and the
 * events the view raised. SetUp builds the menu and connects listeners that record into clicks_,
 * values_ and edits_, so a refused action shows up as an unchanged record. A table of click cases
 * changes the menu before one click each and sorts out which objects stop it. The other tests
 * cover dragging, typing, lookup by path and the one-line description of a view.
 */
#include <gmock/gmock.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiDriver.h"
#include "support/TestProcess.h"

using engine::GameObject;
using engine::UiDriver;
using engine::UiResult;
using testing::ElementsAre;

namespace {

// A path lists object names from the root down, so these must match the names SetUp uses: the root
// MainMenu, its child Canvas, then the view.
constexpr const char* kPlay = "MainMenu/Canvas/PlayButton";
constexpr const char* kVolume = "MainMenu/Canvas/Volume";
constexpr const char* kName = "MainMenu/Canvas/Name";

// Makes a new root object, separate from the menu. The menu's root has order 0, so 10 puts a
// canvas above it and -1 below. The rectangle is stretched so that an overlay inside it can count
// as filling the canvas.
GameObject& AddCanvas(const std::string& name, int sortingOrder) {
    auto& root = GameObject::Create(name);
    root.AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
    root.AddComponent<engine::RectTransform>().Stretch();
    return root;
}

// A child with a rectangle: stretched over its parent, or a small centred box.
GameObject& AddRect(GameObject& parent, const std::string& name, bool stretched) {
    auto& child = parent.CreateChild(name);
    auto& rect = child.AddComponent<engine::RectTransform>();
    // Without Stretch the rectangle keeps its defaults, which the Describe test spells out for the
    // slider: anchors at (0.5, 0.5) and a size of 100 by 100.
    if (stretched) {
        rect.Stretch();
    }
    return child;
}

// A full-size image that catches input, in its own canvas group.
engine::Image& AddOverlay(GameObject& parent, const std::string& name = "Overlay") {
    auto& overlay = AddRect(parent, name, true);
    // The overlay has a group of its own so that a case can switch off blocking, or ignore the
    // parent groups, for this object alone.
    overlay.AddComponent<engine::CanvasGroup>();
    auto& image = overlay.AddComponent<engine::Image>();
    image.color = {0, 0, 0, 0.5f};
    // The image is returned rather than the object because cases change its raycastTarget and
    // enabled state; the object and its group are still reachable from it.
    return image;
}

// A main menu: a background, a button with its stretched label, a slider and a name field.
class UiDriverTest : public testing_support::TestProcess {
protected:
    void SetUp() override {
        TestProcess::SetUp();
        // Two canvases are nested here: one on the root MainMenu and one on its child Canvas.
        // canvas_ points to the inner one, so a case reaches the outer one through Parent().
        canvas_ = &AddCanvas("MainMenu", 0).CreateChild("Canvas");
        canvas_->AddComponent<engine::Canvas>();
        // The background fills the canvas and has an image, yet must not stop clicks. It has to be
        // created before the button, since a full-size image added later on the same canvas blocks
        // it.
        AddRect(*canvas_, "Background", true).AddComponent<engine::Image>();

        auto& playObject = AddRect(*canvas_, "PlayButton", false);
        playObject.AddComponent<engine::Image>();
        play_ = &playObject.AddComponent<engine::Button>();
        subscriptions_.push_back(play_->onClick.Connect([this] { ++clicks_; }));
        // The label covers the whole button and comes after it, so the plain Reachable case
        // already shows that a button's own child does not block it.
        AddRect(playObject, "Label", true).AddComponent<engine::Text>().text = "Play";

        volume_ = &AddRect(*canvas_, "Volume", false).AddComponent<engine::Slider>();
        subscriptions_.push_back(
            volume_->onValueChanged.Connect([this](float v) { values_.push_back(v); }));

        name_ = &AddRect(*canvas_, "Name", false).AddComponent<engine::InputField>();
        // Five characters let "Rider" through whole and cut "Cowboy" to "Cowbo".
        name_->characterLimit = 5;
        subscriptions_.push_back(name_->onValueChanged.Connect(Recorder("changed ")));
        subscriptions_.push_back(name_->onEndEdit.Connect(Recorder("ended ")));
    }

    // Both events of the name field write to one list, and the prefix tells them apart, so a test
    // can check their order as well as their text. The prefix is captured by value because the
    // returned function outlives this call.
    std::function<void(const std::string&)> Recorder(std::string prefix) {
        return [this, prefix](const std::string& text) { edits_.push_back(prefix + text); };
    }

    // These point at objects and components of the scene and do not own them. They are set anew in
    // SetUp for each test.
    GameObject* canvas_ = nullptr;
    engine::Button* play_ = nullptr;
    engine::Slider* volume_ = nullptr;
    engine::InputField* name_ = nullptr;
    std::vector<engine::Subscription> subscriptions_;
    int clicks_ = 0;
    std::vector<float> values_;
    std::vector<std::string> edits_;
};

// One row of the click table. arrange runs after SetUp has built the menu and before the click.
// path comes last with a default, so only rows that aim at something other than the play button
// name it.
struct ClickCase {
    const char* name;
    std::function<void(GameObject& canvas, engine::Button& play)> arrange;
    UiResult expected;
    const char* path = kPlay;
};

// GoogleTest finds this overload through the namespace of ClickCase and uses it to show a failing
// row by its name instead of its raw bytes.
void PrintTo(const ClickCase& c, std::ostream* out) {
    *out << c.name;
}

class UiDriverClickTest : public UiDriverTest, public testing::WithParamInterface<ClickCase> {};

TEST_P(UiDriverClickTest, ClickReachesButtonOnlyWhenNothingStopsIt) {
    GetParam().arrange(*canvas_, *play_);
    // Comparing the names of the results makes a failure readable, where the bare enum values
    // would print as numbers.
    EXPECT_EQ(engine::ToString(UiDriver::Click(GetParam().path)),
              engine::ToString(GetParam().expected));
    // The listener is the second witness: it must have run once for Done and not at all for the
    // other results, so a click that reports a refusal but still fires is caught.
    EXPECT_EQ(clicks_, GetParam().expected == UiResult::Done ? 1 : 0);
}

void Nothing(GameObject&, engine::Button&) {}

// The rows go from refusals caused by the path or the button itself, through overlays that block,
// to overlays that look similar but let the click through. Many come in pairs that differ in one
// property, such as canvas order 10 against -1, so a changed rule shows up as one failing row.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiDriverClickTest,
    testing::Values(
        ClickCase{"Reachable", Nothing, UiResult::Done},
        ClickCase{"Missing", Nothing, UiResult::NotFound, "MainMenu/Canvas/Quit"},
        ClickCase{"NotAButton", Nothing, UiResult::NotThatKindOfView, kVolume},
        ClickCase{"ObjectInactive",
                  [](GameObject&, engine::Button& b) { b.GetGameObject().SetActive(false); },
                  UiResult::Inactive},
        ClickCase{"ComponentDisabled", [](GameObject&, engine::Button& b) { b.SetEnabled(false); },
                  UiResult::Inactive},
        ClickCase{"NotInteractable", [](GameObject&, engine::Button& b) { b.interactable = false; },
                  UiResult::NotInteractable},
        ClickCase{"GroupNotInteractable",
                  [](GameObject& c, engine::Button&) {
                      // The group sits on an ancestor of the button, whose own interactable flag
                      // stays on, so the refusal can come only from the inherited state.
                      c.AddComponent<engine::CanvasGroup>().interactable = false;
                  },
                  UiResult::NotInteractable},
        ClickCase{"OverlayOnHigherCanvas",
                  [](GameObject&, engine::Button&) { AddOverlay(AddCanvas("Fader", 10)); },
                  UiResult::Blocked},
        ClickCase{"OverlayLaterOnSameCanvas", [](GameObject& c, engine::Button&) { AddOverlay(c); },
                  UiResult::Blocked},
        ClickCase{"OverlayInStretchedPanel",
                  [](GameObject& c, engine::Button&) { AddOverlay(AddRect(c, "Popup", true)); },
                  UiResult::Blocked},
        ClickCase{"OverlayUnderObjectWithoutRect",
                  [](GameObject& c, engine::Button&) { AddOverlay(c.CreateChild("Popup")); },
                  UiResult::Blocked},
        ClickCase{"OverlayIgnoresParentGroupThatDoesNotBlock",
                  [](GameObject&, engine::Button&) {
                      // The outer group lets clicks through, but the overlay's group ignores its
                      // parents, so only its own blocksRaycasts counts. That is still on, hence
                      // Blocked. OverlayParentGroupDoesNotBlock is the same scene without
                      // ignoreParentGroups and gives Done.
                      auto& fader = AddCanvas("Fader", 10);
                      fader.AddComponent<engine::CanvasGroup>().blocksRaycasts = false;
                      AddOverlay(fader).GetComponent<engine::CanvasGroup>()->ignoreParentGroups =
                          true;
                  },
                  UiResult::Blocked},
        ClickCase{"OverlayGroupDoesNotBlock",
                  [](GameObject&, engine::Button&) {
                      // Here the overlay's own group is switched off while its image remains a
                      // raycast target, so the group alone is enough to let the click pass.
                      AddOverlay(AddCanvas("Fader", 10))
                          .GetComponent<engine::CanvasGroup>()
                          ->blocksRaycasts = false;
                  },
                  UiResult::Done},
        ClickCase{"OverlayParentGroupDoesNotBlock",
                  [](GameObject&, engine::Button&) {
                      auto& fader = AddCanvas("Fader", 10);
                      fader.AddComponent<engine::CanvasGroup>().blocksRaycasts = false;
                      AddOverlay(fader);
                  },
                  UiResult::Done},
        ClickCase{"OverlayOnLowerCanvas",
                  [](GameObject&, engine::Button&) { AddOverlay(AddCanvas("Backdrop", -1)); },
                  UiResult::Done},
        ClickCase{"OverlayOnOtherCanvasOfEqualOrder",
                  [](GameObject&, engine::Button&) { AddOverlay(AddCanvas("Hud", 0)); },
                  UiResult::Done},
        ClickCase{"OverlayNotRaycastTarget",
                  [](GameObject& c, engine::Button&) { AddOverlay(c).raycastTarget = false; },
                  UiResult::Done},
        ClickCase{
            "OverlayInactive",
            [](GameObject& c, engine::Button&) { AddOverlay(c).GetGameObject().SetActive(false); },
            UiResult::Done},
        ClickCase{"OverlayDisabled",
                  [](GameObject& c, engine::Button&) { AddOverlay(c).SetEnabled(false); },
                  UiResult::Done},
        ClickCase{
            "OverlayNotFillingCanvas",
            [](GameObject& c, engine::Button&) {
                // With y running up, an upper offset of -80 leaves a strip of 80 units free at the
                // top. The overlay still has a rectangle and an image, but a blocker has to fill
                // its canvas, so the click goes through.
                AddOverlay(c).GetComponent<engine::RectTransform>()->SetOffsets({0, 0}, {0, -80});
            },
            UiResult::Done},
        ClickCase{"OverlayInSmallPanel",
                  [](GameObject& c, engine::Button&) { AddOverlay(AddRect(c, "Popup", false)); },
                  UiResult::Done},
        ClickCase{"FullScreenButtonWithItsLabel",
                  [](GameObject&, engine::Button& b) {
                      // Stretching the button also makes its label full-size. The label belongs to
                      // the button, so it must not count as something covering it.
                      b.GetComponent<engine::RectTransform>()->Stretch();
                  },
                  UiResult::Done},
        ClickCase{"BackgroundOfOuterCanvasOfHigherOrder",
                  [](GameObject& c, engine::Button&) {
                      // The root now has a full-size image on a canvas of higher order than
                      // before, which would block if it belonged to a separate canvas. It is an
                      // ancestor of the button, so it counts as a background behind it.
                      c.Parent()->GetComponent<engine::Canvas>()->sortingOrder = 5;
                      c.Parent()->AddComponent<engine::Image>();
                  },
                  UiResult::Done},
        ClickCase{"OverlayChildOfButton",
                  [](GameObject&, engine::Button& b) { AddOverlay(b.GetGameObject(), "Shine"); },
                  UiResult::Done}),
    [](const testing::TestParamInfo<ClickCase>& param) { return param.param.name; });

TEST_F(UiDriverTest, ClickGoesThroughOnceOverlayStopsBlocking) {
    auto& overlay = AddOverlay(AddCanvas("Fader", 10));
    ASSERT_EQ(UiDriver::Click(kPlay), UiResult::Blocked);
    // FindBlocker names the very image that caused the refusal, so the test compares addresses
    // rather than paths.
    EXPECT_EQ(UiDriver::FindBlocker(*play_), &overlay);

    // Nothing is rebuilt between the two clicks, so the driver must read the group's state at each
    // call. The final count of 1 also proves that the blocked click did not fire.
    overlay.GetComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(UiDriver::Click(kPlay), UiResult::Done);
    EXPECT_EQ(UiDriver::FindBlocker(*play_), nullptr);
    EXPECT_EQ(clicks_, 1);
}

TEST_F(UiDriverTest, DragAndTypeRunListeners) {
    volume_->maxValue = 10;
    EXPECT_EQ(UiDriver::Drag(kVolume, 4), UiResult::Done);
    // 40 is over the maximum of 10, so the slider stops at 10 and the listener receives 10, not
    // 40. The call still reports Done.
    EXPECT_EQ(UiDriver::Drag(kVolume, 40), UiResult::Done);
    EXPECT_EQ(UiDriver::Drag(kVolume, 10), UiResult::Done);  // unchanged: no event
    EXPECT_THAT(values_, ElementsAre(4.0f, 10.0f));

    EXPECT_EQ(UiDriver::Type(kName, "Rider"), UiResult::Done);
    // Typing replaces the text instead of adding to it, and each call raises one change event with
    // the text already cut to the limit. Submit then raises the end-of-edit event with that same
    // cut text.
    EXPECT_EQ(UiDriver::Type(kName, "Cowboy"), UiResult::Done);
    EXPECT_EQ(UiDriver::Submit(kName), UiResult::Done);
    EXPECT_THAT(edits_, ElementsAre("changed Rider", "changed Cowbo", "ended Cowbo"));
}

TEST_F(UiDriverTest, EditsUnderOverlayChangeNothing) {
    AddOverlay(*canvas_);
    name_->SetText("Ann");
    // SetText bypasses the driver but still raises the change event, so its entry is cleared to
    // leave only what the driver calls below might add.
    edits_.clear();
    EXPECT_EQ(UiDriver::Drag(kVolume, 1), UiResult::Blocked);
    EXPECT_EQ(UiDriver::Type(kName, "Bob"), UiResult::Blocked);
    EXPECT_EQ(UiDriver::Submit(kName), UiResult::Blocked);
    // The play button is under the overlay as well, so this shows that the kind of view is checked
    // before the covering: the wrong kind wins over Blocked.
    EXPECT_EQ(UiDriver::Drag(kPlay, 1), UiResult::NotThatKindOfView);
    EXPECT_EQ(UiDriver::Type(kVolume, "x"), UiResult::NotThatKindOfView);
    EXPECT_FLOAT_EQ(volume_->Value(), 0);
    EXPECT_EQ(name_->Text(), "Ann");
    EXPECT_TRUE(values_.empty());
    EXPECT_TRUE(edits_.empty());
}

// A path that leads to another kind of view and a path that leads nowhere both give null, so a
// caller of Find cannot tell the two apart.
TEST_F(UiDriverTest, FindReturnsTypedViewOrNothing) {
    EXPECT_EQ(UiDriver::Find<engine::Button>(kPlay), play_);
    EXPECT_EQ(UiDriver::Find<engine::Slider>(kPlay), nullptr);
    EXPECT_EQ(UiDriver::Find<engine::Button>("MainMenu/Nothing"), nullptr);
}

TEST_F(UiDriverTest, DescribeGivesViewStateOnOneLine) {
    auto& rect = *play_->GetComponent<engine::RectTransform>();
    // The offsets are the corners relative to the centred anchors. The size is 80 - (-80) = 160 by
    // 20 - (-20) = 40, and the position is 0 because the corners lie evenly around the pivot.
    rect.SetOffsets({-80, -20}, {80, 20});
    play_->GetComponent<engine::Image>()->color = {1, 0.5f, 0, 1};
    volume_->SetValue(0.25f);
    // The quote and the line break must come out escaped, or the description would not stay on one
    // line. The text has exactly five characters, so the limit set in SetUp does not cut it.
    name_->SetText("a\"b\nc");
    AddOverlay(AddCanvas("Fader", 10));

    EXPECT_EQ(UiDriver::Describe(kPlay),
              "Button MainMenu/Canvas/PlayButton: active, interactable, blocked by Fader/Overlay, "
              "text \"Play\", fill 1, color (1, 0.5, 0, 1), anchors (0.5, 0.5)-(0.5, 0.5), "
              "position (0, 0), size (160, 40)");
    volume_->interactable = false;
    EXPECT_EQ(UiDriver::Describe(kVolume),
              "Slider MainMenu/Canvas/Volume: active, not interactable, blocked by Fader/Overlay, "
              "value 0.25 in [0, 1], anchors (0.5, 0.5)-(0.5, 0.5), position (0, 0), "
              "size (100, 100)");
    EXPECT_THAT(UiDriver::Describe(kName), testing::HasSubstr("text \"a\\\"b\\nc\""));
    // Only the parent canvas is switched off, and the label below must report itself inactive
    // through it. The object is still found by path, and the blocked-by part is gone although the
    // overlay is still there.
    canvas_->SetActive(false);
    EXPECT_EQ(UiDriver::Describe("MainMenu/Canvas/PlayButton/Label"),
              "Text MainMenu/Canvas/PlayButton/Label: inactive, text \"Play\", "
              "color (1, 1, 1, 1), anchors (0, 0)-(1, 1), position (0, 0), size (0, 0)");
    // A path without an object gives a sentence rather than an error, so the result can be printed
    // as it is.
    EXPECT_EQ(UiDriver::Describe("MainMenu/Quit"), "nothing at MainMenu/Quit");
}

}  // namespace
