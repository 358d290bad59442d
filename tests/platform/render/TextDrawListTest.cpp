/*
 * Lays out a canvas holding one text card, passes the card's view to TextDrawList and checks the
 * glyph draws it returns: characters, pen positions, colours and order. The fixture builds the
 * card and keeps a pointer to its text; each test adjusts that text and then calls CardView, which
 * runs the layout afresh. A view taken before a change would not be the one to test.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/engine/GameObject.h"
#include "platform/render/TextDrawList.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiLayout.h"
#include "support/TestProcess.h"

namespace {

constexpr glm::vec2 kScreen{960.0f, 540.0f};  // half the canvas's 1920 x 1080
constexpr engine::Color kInk{0.3f, 0.2f, 0.1f, 1};
constexpr engine::Color kOutline{0, 0, 0, 0.5f};

class TextDrawListTest : public testing_support::TestProcess {
protected:
    // The base set-up runs first, as the objects are created in the process it starts. The
    // sentence is long enough to wrap on the card, which the line test needs.
    void SetUp() override {
        TestProcess::SetUp();
        auto& root = engine::GameObject::Create("Menu");
        root.AddComponent<engine::Canvas>();
        root.AddComponent<engine::RectTransform>().Stretch();
        engine::GameObject& card = root.CreateChild("Card");
        card.AddComponent<engine::RectTransform>().sizeDelta = {600, 200};
        text_ = &card.AddComponent<engine::Text>();
        text_->text = "Throw the lasso with the space bar when an animal is close, then hold on.";
        text_->color = kInk;
        text_->outlineColor = kOutline;
    }

    // Finds the card by its object's address among all laid-out views and returns a copy, as the
    // list itself is gone after the loop. If the card is absent the test is marked failed, but the
    // caller still goes on with an empty view.
    engine::LaidOutView CardView() const {
        for (engine::LaidOutView& view : engine::UiLayout::LayOut(kScreen)) {
            if (view.object == &text_->GetGameObject()) {
                return view;
            }
        }
        ADD_FAILURE() << "the card is not laid out";
        return {};
    }

    engine::Text* text_ = nullptr;
};

// The window draws the headless layout's lines: the same characters on the same baselines, at
// the positions the layout gave them, inside the view's rectangle.
TEST_F(TextDrawListTest, DrawsTheLayoutsLinesWhereItPutThem) {
    const engine::LaidOutView view = CardView();
    ASSERT_NE(view.text, nullptr);
    ASSERT_GT(view.text->lines.size(), 1u);
    const std::vector<engine::GlyphDraw> draws = engine::TextDrawList(view);

    // Characters are appended in drawing order, so comparing the maps checks the order within a
    // line as well as its baseline.
    std::map<float, std::u32string> drawnLines;  // by baseline
    for (const engine::GlyphDraw& draw : draws) {
        EXPECT_EQ(draw.color, kInk);
        EXPECT_FLOAT_EQ(draw.pixelSize, view.text->pixelSize);
        EXPECT_TRUE(view.rect.Contains(draw.pen)) << draw.pen.x << ", " << draw.pen.y;
        drawnLines[draw.pen.y].push_back(draw.character);
    }
    std::map<float, std::u32string> laidOutLines;
    for (const engine::TextLine& line : view.text->lines) {
        for (const engine::PlacedGlyph& glyph : line.glyphs) {
            // Glyph pens are relative to the text's origin, whereas draws hold final positions.
            // The keys are floats compared exactly, so both sides must come to the same sum.
            laidOutLines[view.textOrigin.y + glyph.pen.y].push_back(glyph.character);
        }
    }
    EXPECT_EQ(drawnLines, laidOutLines);
    // Two lines on one baseline would merge under one key in both maps and still compare equal;
    // the count catches that.
    EXPECT_EQ(drawnLines.size(), view.text->lines.size());
}

TEST_F(TextDrawListTest, AnOutlineRingsEveryGlyphBeforeItIsFilled) {
    text_->outline = true;
    const engine::LaidOutView view = CardView();
    const std::vector<engine::GlyphDraw> draws = engine::TextDrawList(view);
    size_t glyphs = 0;
    for (const engine::TextLine& line : view.text->lines) {
        glyphs += line.glyphs.size();
    }
    // Each glyph is drawn nine times, eight for the ring and one for the fill. Ten glyphs would
    // make 90 draws: 0 to 79 in the outline colour, 80 to 89 in the ink.
    ASSERT_EQ(draws.size(), 9 * glyphs);
    for (size_t i = 0; i < draws.size(); ++i) {
        // The outlines of the whole text come before the first fill, so a glyph's ring cannot
        // cover its neighbour's fill.
        EXPECT_EQ(draws[i].color, i < 8 * glyphs ? kOutline : kInk) << i;
    }
    // Each copy of the ring is the filled glyph moved by the same small step.
    const glm::vec2 step = draws[0].pen - draws[8 * glyphs].pen;
    // Draw 0 is a ring copy of the first glyph and draw 8 * glyphs is its fill. Their distance
    // must be more than nothing but under a fifth of the text's pixel size.
    EXPECT_GT(glm::length(step), 0);
    EXPECT_LT(glm::length(step), view.text->pixelSize * 0.2f);
}

TEST_F(TextDrawListTest, FadesWithTheCanvasGroupAndDrawsNothingForADisabledText) {
    text_->GetGameObject().AddComponent<engine::CanvasGroup>().alpha = 0.5f;
    const std::vector<engine::GlyphDraw> draws = engine::TextDrawList(CardView());
    ASSERT_FALSE(draws.empty());
    // The ink's alpha 1 times the group's 0.5.
    EXPECT_FLOAT_EQ(draws[0].color.a, 0.5f);

    text_->SetEnabled(false);
    // CardView still has to find the card here: disabling the text removes its glyphs, not the
    // object's view.
    EXPECT_TRUE(engine::TextDrawList(CardView()).empty());
}

}  // namespace
