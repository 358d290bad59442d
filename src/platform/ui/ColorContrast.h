#pragma once

#include "platform/ui/Color.h"

namespace engine {

// `top` drawn at `alpha` (its own alpha times that) over the opaque colour `below`; opaque.
Color BlendOver(const Color& top, float alpha, const Color& below);

// WCAG relative luminance of an opaque sRGB colour: 0 (black) to 1 (white).
float RelativeLuminance(const Color& color);

// WCAG contrast ratio of two opaque colours: 1 (the same) to 21 (black on white).
float ContrastRatio(const Color& a, const Color& b);

}  // namespace engine
