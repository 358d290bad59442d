/*
 * Checks the UI components on their own, without a driver or a screen: how a slider and an input
 * field limit what is set and when they raise events, how a rectangle turns offsets into position
 * and size, and how groups decide whether a button can be used. Most tests walk through a table
 * and build a new object for each row, so no state carries over in the component under test.
 * SCOPED_TRACE adds the row's name to a failure.
 */
#include <gmock/gmock.h>

#include <optional>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "support/TestProcess.h"

namespace {

using ViewsTest = testing_support::TestProcess;

// start is put in silently, set goes through SetValue, and raised tells whether that second step
// must call the listener.
struct SliderCase {
    const char* name;
    float minValue;
    float maxValue;
    bool wholeNumbers;
    float start;
    float set;
    float expected;
    float expectedNormalized;
    bool raised;
};

TEST_F(ViewsTest, SliderClampsRoundsAndRaisesOnlyOnChange) {
    // In the reversed range the minimum is 10 and the maximum 0: setting 20 stops at 10, which is
    // the minimum end, so the normalized value is 0. With whole numbers 3.6 becomes 4, or 0.4 of
    // the range. 3.2 becomes 3, which equals the start, so no event follows: the comparison is
    // made after clamping and rounding.
    const SliderCase cases[] = {
        {"in range", 0, 1, false, 0, 0.25f, 0.25f, 0.25f, true},
        {"above max", 0, 1, false, 0, 2, 1, 1, true},
        {"below min", 0, 10, false, 5, -3, 0, 0, true},
        {"reversed range", 10, 0, false, 5, 20, 10, 0, true},
        {"whole numbers round", 0, 10, true, 0, 3.6f, 4, 0.4f, true},
        {"unchanged", 0, 1, false, 0.5f, 0.5f, 0.5f, 0.5f, false},
        {"clamped to the same", 0, 1, false, 1, 5, 1, 1, false},
        {"rounded to the same", 0, 10, true, 3, 3.2f, 3, 0.3f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& slider = engine::GameObject::Create("Slider").AddComponent<engine::Slider>();
        slider.minValue = c.minValue;
        slider.maxValue = c.maxValue;
        slider.wholeNumbers = c.wholeNumbers;
        // The limits have to be set first, because this call clamps as well: against the default
        // maximum of 1, a start of 5 would be stored as 1.
        slider.SetValueWithoutNotify(c.start);
        std::optional<float> raised;
        auto subscription = slider.onValueChanged.Connect([&](float v) { raised = v; });

        slider.SetValue(c.set);

        EXPECT_FLOAT_EQ(slider.Value(), c.expected);
        EXPECT_FLOAT_EQ(slider.NormalizedValue(), c.expectedNormalized);
        ASSERT_EQ(raised.has_value(), c.raised);
        // The listener must receive the value as stored, after clamping and rounding, not the one
        // passed in.
        if (raised) {
            EXPECT_FLOAT_EQ(*raised, c.expected);
        }
    }
}

TEST_F(ViewsTest, SliderSetWithoutNotifyStillClamps) {
    auto& slider = engine::GameObject::Create("Slider").AddComponent<engine::Slider>();
    int raised = 0;
    auto subscription = slider.onValueChanged.Connect([&](float) { ++raised; });
    // The default range ends at 1, so 7 is stored as 1. Leaving out the event does not leave out
    // the clamping.
    slider.SetValueWithoutNotify(7);
    EXPECT_FLOAT_EQ(slider.Value(), 1);
    EXPECT_EQ(raised, 0);
}

// A limit of 0 means no limit. raised tells whether setting the second text must call the
// listener.
struct InputCase {
    const char* name;
    int limit;
    std::string start;
    std::string set;
    std::string expected;
    bool raised;
};

TEST_F(ViewsTest, InputFieldCutsToCharacterLimit) {
    // The limit counts characters, not bytes. The accented letter takes two bytes in UTF-8, so a
    // limit of 2 keeps three bytes, and the horse takes four bytes but passes a limit of 1. A cut
    // by bytes would split them and leave broken text. In the last row "abcd" is cut to "abc",
    // which is already there, so no event is raised.
    const InputCase cases[] = {
        {"no limit", 0, "", "hello", "hello", true},
        {"over the limit", 3, "", "hello", "hel", true},
        {"under the limit", 3, "", "hi", "hi", true},
        {"two-byte character kept whole", 2, "", "h\u00e9llo", "h\u00e9", true},
        {"four-byte character counts as one", 1, "", "\U0001F40Ex", "\U0001F40E", true},
        {"same text", 0, "abc", "abc", "abc", false},
        {"cut to the same text", 3, "abc", "abcd", "abc", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& field = engine::GameObject::Create("Field").AddComponent<engine::InputField>();
        field.characterLimit = c.limit;
        // SetText raises the event itself, so the start text goes in before the listener is
        // connected; otherwise raised could be filled by the setup.
        field.SetText(c.start);
        std::optional<std::string> raised;
        auto subscription = field.onValueChanged.Connect([&](const std::string& t) { raised = t; });

        field.SetText(c.set);

        EXPECT_EQ(field.Text(), c.expected);
        EXPECT_EQ(raised.has_value(), c.raised);
        if (raised) {
            EXPECT_EQ(*raised, c.expected);
        }
    }
}

struct OffsetsCase {
    const char* name;
    glm::vec2 pivot;
    glm::vec2 offsetMin;
    glm::vec2 offsetMax;
    glm::vec2 position;
    glm::vec2 size;
};

TEST_F(ViewsTest, RectTransformOffsetsSetPositionAndSizeAroundPivot) {
    // The size is offsetMax - offsetMin and the position is offsetMin + pivot * size. In the first
    // row the size is (100, 50) and the position (10 + 50, 20 + 25) = (60, 45); with the top-left
    // pivot it is (10 + 0, 20 + 50) = (10, 70). The inset row gives a negative size, which means
    // smaller than the parent by 40 units each way.
    const OffsetsCase cases[] = {
        {"centre pivot", {0.5f, 0.5f}, {10, 20}, {110, 70}, {60, 45}, {100, 50}},
        {"top-left pivot", {0, 1}, {10, 20}, {110, 70}, {10, 70}, {100, 50}},
        {"inset from a stretched parent", {0.5f, 0.5f}, {20, 20}, {-20, -20}, {0, 0}, {-40, -40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& rect = engine::GameObject::Create("Rect").AddComponent<engine::RectTransform>();
        // The pivot must be set before the offsets, since the position is worked out from it.
        rect.pivot = c.pivot;
        rect.SetOffsets(c.offsetMin, c.offsetMax);
        EXPECT_EQ(rect.anchoredPosition, c.position);
        EXPECT_EQ(rect.sizeDelta, c.size);
        // Reading the offsets back must undo the calculation, so nothing is lost by storing only
        // position and size.
        EXPECT_EQ(rect.OffsetMin(), c.offsetMin);
        EXPECT_EQ(rect.OffsetMax(), c.offsetMax);
    }
}

TEST_F(ViewsTest, RectTransformStretchFillsParentUntilMovedOrInset) {
    auto& rect = engine::GameObject::Create("Rect").AddComponent<engine::RectTransform>();
    // An off-centre pivot and a shifted position make sure that Stretch works from a state other
    // than the default.
    rect.pivot = {0, 1};
    rect.anchoredPosition = {5, 5};
    EXPECT_FALSE(rect.IsStretched());

    rect.Stretch();
    EXPECT_TRUE(rect.IsStretched());
    EXPECT_EQ(rect.anchorMin, glm::vec2(0, 0));
    EXPECT_EQ(rect.anchorMax, glm::vec2(1, 1));
    EXPECT_EQ(rect.sizeDelta, glm::vec2(0, 0));

    // A shift of a single unit is enough to stop counting as stretched, even though the anchors
    // and the size are untouched.
    rect.anchoredPosition = {0, 1};
    EXPECT_FALSE(rect.IsStretched());
    rect.Stretch();
    rect.SetOffsets({0, 0}, {0, -10});
    EXPECT_FALSE(rect.IsStretched());
    rect.Stretch();
    // The size is still zero here, but the anchors span only the lower half of the parent, so the
    // anchors must be checked too.
    rect.anchorMax = {1, 0.5f};
    EXPECT_FALSE(rect.IsStretched());
}

// By default everything is on and the button is usable, so a row names only what it changes.
// Designated initializers must follow the order of these fields.
struct GroupCase {
    const char* name;
    bool outerInteractable = true;
    bool innerInteractable = true;
    bool innerIgnoresParents = false;
    bool buttonInteractable = true;
    bool active = true;
    bool enabled = true;
    bool expected = true;
};

TEST_F(ViewsTest, SelectableInteractabilityFollowsCanvasGroups) {
    // Ignoring the parents shields the inner group from the outer one but does not override its
    // own flag: with the inner group off, the button stays unusable either way.
    const GroupCase cases[] = {
        {.name = "all interactable"},
        {.name = "outer group off", .outerInteractable = false, .expected = false},
        {.name = "outer group off, inner ignores it",
         .outerInteractable = false,
         .innerIgnoresParents = true},
        {.name = "inner group off", .innerInteractable = false, .expected = false},
        {.name = "inner group off though it ignores parents",
         .innerInteractable = false,
         .innerIgnoresParents = true,
         .expected = false},
        {.name = "button off", .buttonInteractable = false, .expected = false},
        {.name = "object inactive", .active = false, .expected = false},
        {.name = "component disabled", .enabled = false, .expected = false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& outer = engine::GameObject::Create("Outer");
        auto& inner = outer.CreateChild("Inner");
        auto& buttonObject = inner.CreateChild("Button");
        auto& outerGroup = outer.AddComponent<engine::CanvasGroup>();
        auto& innerGroup = inner.AddComponent<engine::CanvasGroup>();
        auto& button = buttonObject.AddComponent<engine::Button>();
        outerGroup.interactable = c.outerInteractable;
        innerGroup.interactable = c.innerInteractable;
        innerGroup.ignoreParentGroups = c.innerIgnoresParents;
        button.interactable = c.buttonInteractable;
        // SetActive acts on the whole object and SetEnabled on the button component alone; either
        // one being off must make the button unusable.
        buttonObject.SetActive(c.active);
        button.SetEnabled(c.enabled);
        EXPECT_EQ(button.IsInteractable(), c.expected);
    }
}

}  // namespace
