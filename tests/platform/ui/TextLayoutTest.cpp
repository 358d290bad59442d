/*
 * Checks how text is fitted, wrapped and placed in a rectangle. One parameterised test applies the
 * same rules to many combinations of text, rectangle and style; single tests then cover the
 * largest fitting size, breaks inside a word, newlines, UTF-8, alignment and the font. Small
 * helpers take a laid-out block apart into lines and words, and WidthOf measures a text by laying
 * it out unwrapped. Most expectations are derived from such measurements instead of fixed pixel
 * values, so they do not depend on the font's exact metrics.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/ui/FontFace.h"
#include "platform/ui/TextLayout.h"
#include "support/TestProcess.h"

using engine::TextAnchor;
using engine::TextBlock;
using engine::TextStyle;

namespace {

constexpr const char* kSentence =
    "Steer your horse with the arrow keys: up to ride, further up to gallop, down to slow.";

// The same number serves as largest and smallest size, so the layout has no room to shrink and
// either fits at that size or does not.
TextStyle Fixed(int size, bool wrap = true, engine::FontStyle font = engine::FontStyle::Normal) {
    return {font, size, size, TextAnchor::MiddleCenter, wrap, 1};
}

std::vector<std::string> Lines(const TextBlock& block) {
    std::vector<std::string> lines;
    for (const auto& line : block.lines) {
        lines.push_back(line.text);
    }
    return lines;
}

// Splits at any run of whitespace, so leading, trailing and repeated spaces leave no empty words.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

// The width of a text set on one line at a size.
float WidthOf(const std::string& text, int size,
              engine::FontStyle font = engine::FontStyle::Normal) {
    // The rectangle is a million wide and wrapping is off, so nothing limits the line. An empty
    // text has no lines, and at(0) would throw.
    return engine::LayOutText(text, {1e6f, 1e6f}, Fixed(size, false, font)).lines.at(0).width;
}

struct FitCase {
    const char* name;
    std::string text;
    glm::vec2 rect;
    TextStyle style;
    bool fits;
};

class TextFitTest : public testing_support::TestProcess,
                    public testing::WithParamInterface<FitCase> {};

// Whatever the case: the size lies within the range, the lines keep the words in order, each line
// lies within the rectangle when the block fits, and no line could have taken the next line's
// first word.
TEST_P(TextFitTest, WrapsAtWordsWithinTheRectangleAtASizeOfTheRange) {
    const FitCase& c = GetParam();
    const TextBlock block = engine::LayOutText(c.text, c.rect, c.style);
    EXPECT_EQ(block.fits, c.fits);
    EXPECT_GE(block.size, c.style.minSize);
    EXPECT_LE(block.size, c.style.size);
    // The size is counted before scaling and compared with the style's range as it is; at a scale
    // of 0.5, a size of 20 is drawn at 10 pixels.
    EXPECT_FLOAT_EQ(block.pixelSize, static_cast<float>(block.size) * c.style.scale);

    std::vector<std::string> words;
    for (const std::string& line : Lines(block)) {
        for (const std::string& word : Words(line)) {
            words.push_back(word);
        }
    }
    // Catches words lost, repeated or out of order, and holds for a block that does not fit too,
    // since no text is cut off.
    EXPECT_EQ(words, Words(c.text));
    for (size_t i = 0; i < block.lines.size(); ++i) {
        const engine::TextLine& line = block.lines[i];
        if (c.fits) {
            // The 0.01 allows for rounding in the sum of the glyph widths.
            EXPECT_LE(line.width, c.rect.x + 0.01f) << line.text;
        }
        // The last line has no follower to borrow from and is skipped. Taking the next line's
        // first word relies on that line not being blank, which holds because no case contains a
        // newline.
        if (c.style.wrap && i + 1 < block.lines.size()) {
            const std::string longer = line.text + " " + Words(block.lines[i + 1].text).at(0);
            EXPECT_GT(WidthOf(longer, block.size, c.style.font), c.rect.x) << longer;
        }
    }
    if (c.fits) {
        EXPECT_LE(block.lineHeight * static_cast<float>(block.lines.size()), c.rect.y + 0.01f);
    }
}

// Equal sizes in a style test the wrapping alone, and a range also tests the shrinking. The
// function at the end turns the row's name into part of the test's name, so names have to be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextFitTest,
    testing::Values(
        FitCase{"ShortLabelAtItsSize", "Play", {240, 60}, Fixed(32), true},
        FitCase{"SentenceWrapsAtItsSize", kSentence, {400, 400}, Fixed(32), true},
        FitCase{"SentenceShrinksToFit",
                kSentence,
                {400, 120},
                {engine::FontStyle::Bold, 48, 12, TextAnchor::UpperLeft, true, 1},
                true},
        FitCase{"ScaledToTheScreen",
                kSentence,
                {300, 100},
                {engine::FontStyle::Normal, 48, 12, TextAnchor::MiddleCenter, true, 0.5f},
                true},
        FitCase{"UnwrappedShrinksToOneLine",
                kSentence,
                {600, 200},
                {engine::FontStyle::Normal, 48, 8, TextAnchor::MiddleCenter, false, 1},
                true},
        FitCase{"TooMuchForTheSmallestSize",
                kSentence,
                {120, 40},
                TextStyle{engine::FontStyle::Normal, 32, 24, TextAnchor::MiddleCenter, true, 1},
                false},
        FitCase{
            "SpacesRunningOnAreNotLines", "  lasso     the   calf  ", {140, 400}, Fixed(32), true}),
    [](const testing::TestParamInfo<FitCase>& row) { return std::string(row.param.name); });

class TextLayoutTest : public testing_support::TestProcess {};

TEST_F(TextLayoutTest, BestFitTakesTheLargestSizeThatFits) {
    const TextStyle style{engine::FontStyle::Normal, 60, 10, TextAnchor::MiddleCenter, true, 1};
    const TextBlock block = engine::LayOutText(kSentence, {400, 120}, style);
    ASSERT_TRUE(block.fits);
    // The text must really have shrunk. At 60, the next size up would lie outside the style's
    // range and prove nothing about the search.
    ASSERT_LT(block.size, 60);
    // One size larger, with no room to shrink, no longer fits, so the size found was the largest.
    EXPECT_FALSE(engine::LayOutText(kSentence, {400, 120}, Fixed(block.size + 1)).fits);
}

TEST_F(TextLayoutTest, AWordLongerThanTheLineBreaksInside) {
    const std::string word = "Supercalifragilisticexpialidocious";
    const TextBlock block = engine::LayOutText("a " + word, {150, 400}, Fixed(32));
    // One line for "a" and at least two for the long word, which is wider than 150 at this size.
    ASSERT_GE(block.lines.size(), 3u);
    // The long word starts on a line of its own and does not fill up the space left after "a".
    EXPECT_EQ(block.lines[0].text, "a");
    std::string joined;
    for (size_t i = 1; i < block.lines.size(); ++i) {
        EXPECT_LE(block.lines[i].width, 150.01f);
        joined += block.lines[i].text;
    }
    // The pieces join back into the word exactly, so breaking adds no hyphen and drops no letter.
    EXPECT_EQ(joined, word);
}

TEST_F(TextLayoutTest, NewlinesBreakAndAnEmptyTextHasNoLines) {
    EXPECT_EQ(Lines(engine::LayOutText("Ride\nThrow", {600, 200}, Fixed(32))),
              (std::vector<std::string>{"Ride", "Throw"}));
    // Two newlines in a row keep the blank line between them, unlike runs of spaces, which make no
    // lines.
    EXPECT_EQ(Lines(engine::LayOutText("Ride\n\nThrow", {600, 200}, Fixed(32))),
              (std::vector<std::string>{"Ride", "", "Throw"}));
    const TextBlock empty = engine::LayOutText("", {240, 60}, Fixed(32));
    EXPECT_TRUE(empty.lines.empty());
    EXPECT_TRUE(empty.fits);
}

TEST_F(TextLayoutTest, MultiByteCharactersStayWholeAndMalformedBytesReadAsReplacements) {
    // The byte FF never occurs in valid UTF-8, while é takes two bytes.
    const TextBlock block = engine::LayOutText("Café olé \xFF", {1000, 100}, Fixed(32));
    ASSERT_EQ(block.lines.size(), 1u);
    std::u32string characters;
    for (const auto& glyph : block.lines[0].glyphs) {
        characters.push_back(glyph.character);
    }
    // Ten glyphs: spaces have their own, é is one, and the bad byte becomes one replacement
    // character.
    EXPECT_EQ(characters, U"Café olé \uFFFD");
}

// Each anchor puts one line at its edge or in the middle of the rectangle, across and down.
TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInTheRectangle) {
    const glm::vec2 rect{400, 200};
    const auto layOut = [&rect](TextAnchor anchor) {
        TextStyle style = Fixed(32);
        style.alignment = anchor;
        return engine::LayOutText("Lasso", rect, style);
    };
    // The other anchors are measured against this placement, so its width, line height and first
    // pen position are taken from the layout.
    const TextBlock upperLeft = layOut(TextAnchor::UpperLeft);
    const float width = upperLeft.lines.at(0).width;
    const float top = upperLeft.lines[0].glyphs.at(0).pen.y;
    // The height left over beside the single line. If the line were 40 high, 160 of the 200 would
    // be free: middle anchors would move it down by 80 and lower ones by 160.
    const float freeHeight = rect.y - upperLeft.lineHeight;
    const struct {
        TextAnchor anchor;
        glm::vec2 shift;  // of the first glyph from the upper-left placement
    } cases[] = {
        {TextAnchor::UpperLeft, {0, 0}},
        {TextAnchor::UpperCenter, {(rect.x - width) / 2, 0}},
        {TextAnchor::UpperRight, {rect.x - width, 0}},
        {TextAnchor::MiddleLeft, {0, freeHeight / 2}},
        {TextAnchor::MiddleCenter, {(rect.x - width) / 2, freeHeight / 2}},
        {TextAnchor::MiddleRight, {rect.x - width, freeHeight / 2}},
        {TextAnchor::LowerLeft, {0, freeHeight}},
        {TextAnchor::LowerCenter, {(rect.x - width) / 2, freeHeight}},
        {TextAnchor::LowerRight, {rect.x - width, freeHeight}},
    };
    const float left = upperLeft.lines[0].glyphs[0].pen.x;
    EXPECT_FLOAT_EQ(left, 0);
    // The pen lies below the rectangle's top edge even for the upper anchors, because it marks the
    // baseline and not the top of the letters.
    EXPECT_GT(top, 0);
    for (const auto& c : cases) {
        const glm::vec2 pen = layOut(c.anchor).lines.at(0).glyphs.at(0).pen;
        EXPECT_NEAR(pen.x, left + c.shift.x, 0.01f) << static_cast<int>(c.anchor);
        EXPECT_NEAR(pen.y, top + c.shift.y, 0.01f) << static_cast<int>(c.anchor);
    }
}

TEST_F(TextLayoutTest, TheGameFontIsFoundInBothStyles) {
    for (const engine::FontStyle style : {engine::FontStyle::Normal, engine::FontStyle::Bold}) {
        const std::string& file = engine::FontFace::Of(style).File();
        // Looks for the family name in the file's path, so a fallback to some other font fails
        // here instead of just changing the measurements.
        EXPECT_NE(file.find(engine::FontFace::kFamily), std::string::npos) << file;
    }
    EXPECT_GT(WidthOf("Lasso", 32), 0);
    // Bold letters are wider, which shows that the style reaches the layout and does not end up
    // with the normal face.
    EXPECT_GT(WidthOf("Lasso", 32, engine::FontStyle::Bold), WidthOf("Lasso", 32));
}

}  // namespace
