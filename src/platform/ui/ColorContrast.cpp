/*
 * Blends colours and measures their contrast: ContrastRatio compares two luminances, each a
 * weighted sum of linearised channels.
 */
#include "platform/ui/ColorContrast.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float Linear(float channel) {
    const float c = std::clamp(channel, 0.0f, 1.0f);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

}  // namespace

Color BlendOver(const Color& top, float alpha, const Color& below) {
    // With top.a at 0.8 and alpha at 0.5, the result is 0.4 of top and 0.6 of below.
    const float a = std::clamp(top.a * alpha, 0.0f, 1.0f);
    const auto mix = [a](float over, float under) { return over * a + under * (1 - a); };
    return {mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b), 1};
}

float RelativeLuminance(const Color& color) {
    return 0.2126f * Linear(color.r) + 0.7152f * Linear(color.g) + 0.0722f * Linear(color.b);
}

float ContrastRatio(const Color& a, const Color& b) {
    const float first = RelativeLuminance(a);
    const float second = RelativeLuminance(b);
    // Lighter over darker, so argument order does not matter; black and white give 1.05 / 0.05 =
    // 21.
    return (std::max(first, second) + 0.05f) / (std::min(first, second) + 0.05f);
}

}  // namespace engine
