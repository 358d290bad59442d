#pragma once

#include <span>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/ui/Color.h"

namespace engine {

struct LaidOutView;

// What a person would find wrong with one view on the screen.
struct LayoutProblem {
    std::string path;  // the view's object path
    std::string what;  // "covered by MainMenu/Canvas/Panel", …

    bool operator==(const LayoutProblem&) const = default;
};

// "PATH: WHAT", one line of a report.
std::string ToString(const LayoutProblem& problem);

// The screen the views were laid out on: its size in pixels, and what shows where no view is.
struct LayoutScreen {
    glm::vec2 size{0.0f};
    Color clearColor = Color::Black();
};

// The problems of the views shown (group alpha above 0), in drawing order, for each view:
//  - a text that does not fit its rectangle even at its smallest size;
//  - an image whose sprite has no art in the resources (HasSpriteArt);
//  - a selectable that takes input but is covered (UiDriver::FindBlocker, the rule clicks obey)
//    or does not lie wholly on the screen;
//  - a text whose contrast with what is drawn under its centre (images blended in drawing order
//    over the clear colour; an outlined text's outline) is below 4.5:1 (WCAG).
std::vector<LayoutProblem> CheckLayout(std::span<const LaidOutView> views,
                                       const LayoutScreen& screen);

}  // namespace engine
