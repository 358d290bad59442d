/*
 * Checks the WCAG contrast ratio between colours and the blending of a translucent colour over
 * another.
 */
#include "platform/ui/ColorContrast.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Color;

TEST(ColorContrastTest, RatiosFollowTheWcagLuminance) {
    struct Case {
        Color a;
        Color b;
        float ratio;
    };
    const Color grey77{0x77 / 255.0f, 0x77 / 255.0f, 0x77 / 255.0f, 1};
    // Swapping the colours keeps the ratio, here (1 + 0.05) / (0 + 0.05) = 21. Red has luminance
    // 0.2126, so it gives 1.05 / 0.2626, about 4.0.
    const std::vector<Case> cases = {
        {Color::Black(), Color::White(), 21},
        {Color::White(), Color::Black(), 21},
        {Color::White(), Color::White(), 1},
        {grey77, Color::White(), 4.48f},       // just below the 4.5:1 of body text
        {{1, 0, 0, 1}, Color::White(), 4.0f},  // pure red
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(engine::ContrastRatio(c.a, c.b), c.ratio, 0.01f);
    }
}

TEST(ColorContrastTest, BlendingWeighsTheTopByBothAlphas) {
    // The weight is 0.5 * 0.5 = 0.25, so red becomes 0.25 and blue 0.25 + 0.75 = 1.
    const Color half = engine::BlendOver({1, 1, 1, 0.5f}, 0.5f, {0, 0, 1, 1});
    EXPECT_FLOAT_EQ(half.r, 0.25f);
    EXPECT_FLOAT_EQ(half.b, 1.0f);
    EXPECT_FLOAT_EQ(half.a, 1.0f);
    EXPECT_EQ(engine::BlendOver({1, 0, 0, 1}, 1, Color::Black()), (Color{1, 0, 0, 1}));
}

}  // namespace
