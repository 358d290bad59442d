/*
 * Computes where UI views land on a screen of a given pixel size and which view a pointer position
 * reaches. A table places one view inside a fixed panel with different anchors, pivots, positions
 * and sizes and compares the pixel rectangles. The pointer tests put a button under a
 * half-transparent popup, then compare the view found at a point with what a click there does. The
 * last test checks the drawing order and the alpha passed down by a group.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/UiLayout.h"
#include "support/TestProcess.h"

using engine::GameObject;
using engine::ScreenRect;
using engine::UiLayout;
using engine::UiResult;

namespace {

constexpr glm::vec2 kScreen{1280.0f, 720.0f};  // 2/3 of the canvas's 1920 x 1080

GameObject& AddCanvas(const std::string& name, int sortingOrder) {
    auto& root = GameObject::Create(name);
    root.AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
    root.AddComponent<engine::RectTransform>().Stretch();
    return root;
}

// Anchors and pivot are fractions of a rectangle, position and size are in canvas units, and
// expected holds the top-left and bottom-right corners in screen pixels.
struct RectCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, position, size;
    ScreenRect expected;
};

class UiLayoutRectTest : public testing_support::TestProcess,
                         public testing::WithParamInterface<RectCase> {};

// TopBarInset, worked through: the anchors span the panel's top edge, so the width is 960 - 60 =
// 900 units, or 600 px, and the height 90 units, or 60 px. The pivot is the top centre and the
// position is 30 units down, or 20 px. That gives x from 640 - 300 = 340 to 940 and y from 180 +
// 20 = 200 to 260.
TEST_P(UiLayoutRectTest, PlacesTheViewInsideItsParent) {
    const RectCase& c = GetParam();
    GameObject& panel = AddCanvas("Menu", 0).CreateChild("Panel");
    auto& panelRect = panel.AddComponent<engine::RectTransform>();
    panelRect.sizeDelta = {960, 540};                  // the middle quarter of the canvas
    GameObject& holder = panel.CreateChild("Holder");  // no rectangle: takes the panel's
    auto& rect = holder.CreateChild("View").AddComponent<engine::RectTransform>();
    rect.anchorMin = c.anchorMin;
    rect.anchorMax = c.anchorMax;
    rect.pivot = c.pivot;
    rect.anchoredPosition = c.position;
    rect.sizeDelta = c.size;
    // RectOf gives an optional, so a view that got no rectangle fails this comparison too.
    EXPECT_EQ(UiLayout::RectOf(rect.GetGameObject(), kScreen), c.expected);
}

// The panel spans (320, 180) - (960, 540) on the screen; one canvas unit is 2/3 px, and y runs
// up in canvas units but down on the screen.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiLayoutRectTest,
    testing::Values(
        RectCase{"Centred",
                 {0.5f, 0.5f},
                 {0.5f, 0.5f},
                 {0.5f, 0.5f},
                 {0, 0},
                 {300, 150},
                 {{540, 310}, {740, 410}}},
        RectCase{"MovedUpRight",
                 {0.5f, 0.5f},
                 {0.5f, 0.5f},
                 {0.5f, 0.5f},
                 {150, 75},
                 {300, 150},
                 {{640, 260}, {840, 360}}},
        RectCase{"BottomLeftPivot",
                 {0, 0},
                 {0, 0},
                 {0, 0},
                 {0, 0},
                 {150, 150},
                 {{320, 440}, {420, 540}}},
        RectCase{
            "Stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {{320, 180}, {960, 540}}},
        RectCase{"TopBarInset",
                 {0, 1},
                 {1, 1},
                 {0.5f, 1},
                 {0, -30},
                 {-60, 90},
                 {{340, 200}, {940, 260}}}),
    [](const testing::TestParamInfo<RectCase>& param) { return std::string(param.param.name); });

using UiLayoutTest = testing_support::TestProcess;

// The object is a root with a rectangle but no canvas on it or above it, so there is nothing to
// scale its units by and the result is empty.
TEST_F(UiLayoutTest, AViewOutsideACanvasHasNoRectangle) {
    auto& loose = GameObject::Create("Loose").AddComponent<engine::RectTransform>();
    EXPECT_FALSE(UiLayout::RectOf(loose.GetGameObject(), kScreen).has_value());
}

// A button under a full-screen overlay of a higher canvas: the pointer lands on the button (the
// overlay is no selectable) and the driver's covering rule refuses the click, as it refuses a
// click by path.
class UiPointerTest : public testing_support::TestProcess {
protected:
    void SetUp() override {
        TestProcess::SetUp();
        GameObject& button = AddCanvas("Menu", 0).CreateChild("PlayButton");
        // 300 by 150 units are 200 by 100 px around the screen's centre, so the button spans (540,
        // 310) to (740, 410). The tests rely on the centre being inside it and (5, 5) outside.
        button.AddComponent<engine::RectTransform>().sizeDelta = {300, 150};
        button.AddComponent<engine::Image>();
        clicked_ = button.AddComponent<engine::Button>().onClick.Connect([this] { ++clicks_; });
        overlay_ = &AddCanvas("Popup", 1);
        // The group is on the popup's root and the image on its child, so the child's alpha must
        // come from its parent.
        overlay_->AddComponent<engine::CanvasGroup>().alpha = 0.5f;
        overlay_->CreateChild("Shade").AddComponent<engine::RectTransform>().Stretch();
        // back() is the Shade created just above, so no other child may be added to the popup
        // between the two lines.
        overlay_->Children().back()->AddComponent<engine::Image>();
    }
    GameObject* overlay_ = nullptr;
    engine::Subscription clicked_;
    int clicks_ = 0;
};

TEST_F(UiPointerTest, ACoveredButtonIsNotClicked) {
    const glm::vec2 centre = kScreen / 2.0f;
    // ViewAt ignores the overlay and finds the button, so the refusals below come from the driver
    // and not from the pointer missing its target.
    EXPECT_EQ(UiLayout::ViewAt(centre, kScreen),
              engine::FindObject("Menu/PlayButton")->GetComponent<engine::Button>());
    EXPECT_EQ(engine::UiDriver::ClickAt(centre, kScreen), UiResult::Blocked);
    EXPECT_EQ(engine::UiDriver::Click("Menu/PlayButton"), UiResult::Blocked);
    EXPECT_EQ(clicks_, 0);

    // Hiding the popup's root takes its child out of play too, and the same click now goes
    // through.
    overlay_->SetActive(false);
    EXPECT_EQ(engine::UiDriver::ClickAt(centre, kScreen), UiResult::Done);
    EXPECT_EQ(clicks_, 1);
    // This point is over the menu's canvas but over no selectable view, so it reports NotFound and
    // the count stays at 1.
    EXPECT_EQ(engine::UiDriver::ClickAt({5, 5}, kScreen), UiResult::NotFound);
    EXPECT_EQ(clicks_, 1);
}

TEST_F(UiPointerTest, DrawingOrderFollowsSortingOrderAndGroupsFadeTheirViews) {
    const std::vector<engine::LaidOutView> views = UiLayout::LayOut(kScreen);
    std::vector<std::string> paths;
    for (const auto& view : views) {
        paths.push_back(view.object->Path());
    }
    // Menu has order 0 and Popup 1, so the whole menu comes first, and within a canvas a parent
    // comes before its child. Later entries are drawn over earlier ones.
    EXPECT_EQ(paths, (std::vector<std::string>{"Menu", "Menu/PlayButton", "Popup", "Popup/Shade"}));
    EXPECT_FLOAT_EQ(views[3].alpha, 0.5f);
    // Both the popup's root and the shade are stretched, so the shade covers the full screen.
    EXPECT_EQ(views[3].rect, (ScreenRect{{0, 0}, kScreen}));
}

}  // namespace
