/*
 * Runs four checks over each visible view and reports what they find under the view's path.
 * CheckLayout goes through the views in drawing order and hands every check the same list, so one
 * view can yield several problems. Fit is read from the text layout already done, art from the
 * sprite resources, and reach from UiDriver and the screen size. Contrast also needs the views
 * drawn earlier, whose images are blended into the colour behind the text.
 */
#include "platform/ui/LayoutCheck.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/engine/GameObject.h"
#include "platform/ui/ColorContrast.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/SpriteArt.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/UiLayout.h"

namespace engine {

namespace {

constexpr float kMinimumContrast = 4.5f;
constexpr float kEdgeTolerance = 0.5f;  // pixels a view may stick out of the screen

// A size in canvas units, as "WxH", from pixels.
std::string Units(glm::vec2 pixels, float scale) {
    // Rounds up, after taking off 0.01 so that float noise does not add a unit: 200.004 gives 200
    // and 200.3 gives 201.
    return fmt::format("{0}x{1}", std::lround(std::ceil(pixels.x / scale - 0.01f)),
                       std::lround(std::ceil(pixels.y / scale - 0.01f)));
}

std::string Hex(const Color& color) {
    const auto byte = [](float channel) {
        // Rounds to the nearest step: 0.5 becomes 127.5, then 128, printed as 80.
        return std::lround(std::clamp(channel, 0.0f, 1.0f) * 255);
    };
    return fmt::format("#{0:02X}{1:02X}{2:02X}", byte(color.r), byte(color.g), byte(color.b));
}

// Null unless the text itself can leave a mark. Group opacity is not tested here, because
// CheckLayout has already skipped views whose alpha is 0.
const Text* ShownText(const LaidOutView& view) {
    const auto* text = view.object->GetComponent<Text>();
    return text != nullptr && text->Enabled() && !text->text.empty() && text->color.a > 0 ? text
                                                                                          : nullptr;
}

const Image* ShownImage(const LaidOutView& view) {
    const auto* image = view.object->GetComponent<Image>();
    return image != nullptr && image->Enabled() && image->color.a > 0 ? image : nullptr;
}

// Each check adds what it finds about the view to `found`.
using Findings = std::vector<std::string>;

void CheckTextFit(const LaidOutView& view, Findings& found) {
    if (view.text == nullptr || view.text->fits) {
        return;
    }
    const TextBlock& block = *view.text;
    float width = 0;
    for (const TextLine& line : block.lines) {
        width = std::max(width, line.width);
    }
    // The widest line by the height of all lines, in pixels: three lines of 24 need 72. Units
    // turns it into canvas units for the message.
    const glm::vec2 needs{width, block.lineHeight * static_cast<float>(block.lines.size())};
    found.push_back(fmt::format("text does not fit {0} at {1} (needs {2})",
                                Units(view.textBox, view.scale), block.size,
                                Units(needs, view.scale)));
}

void CheckArt(const LaidOutView& view, Findings& found) {
    const Image* image = ShownImage(view);
    if (image != nullptr && !image->sprite.empty() && !HasSpriteArt(image->sprite)) {
        found.push_back(fmt::format("image sprite \"{0}\" has no art", image->sprite));
    }
}

bool OnScreen(const ScreenRect& rect, glm::vec2 screen) {
    // The tolerance absorbs rounding in the layout: on a screen 1920 wide, a right edge at 1920.4
    // passes and one at 1920.6 does not.
    return rect.min.x >= -kEdgeTolerance && rect.min.y >= -kEdgeTolerance &&
           rect.max.x <= screen.x + kEdgeTolerance && rect.max.y <= screen.y + kEdgeTolerance;
}

void CheckReach(const LaidOutView& view, glm::vec2 screen, Findings& found) {
    const auto* selectable = view.object->GetComponent<Selectable>();
    // A selectable that takes no input at the moment may be covered or off the screen without
    // being reported.
    if (selectable == nullptr || !selectable->IsActiveAndEnabled() ||
        !selectable->IsInteractable()) {
        return;
    }
    // Covering and position are judged separately, so a view can be reported for both.
    if (const Graphic* blocker = UiDriver::FindBlocker(*selectable); blocker != nullptr) {
        found.push_back(fmt::format("covered by {0}", blocker->GetGameObject().Path()));
    }
    if (!OnScreen(view.rect, screen)) {
        found.push_back(
            fmt::format("off the screen: ({0:.0f}, {1:.0f})-({2:.0f}, {3:.0f}) on "
                        "{4:.0f}x{5:.0f}",
                        view.rect.min.x, view.rect.min.y, view.rect.max.x, view.rect.max.y,
                        screen.x, screen.y));
    }
}

// What is drawn at a point: its colour and the topmost view that gave some of it.
struct Backdrop {
    Color color;
    std::string source;
};

// An image draws its filled part, from the left.
bool Paints(const LaidOutView& view, const Image& image, glm::vec2 point) {
    const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    ScreenRect painted = view.rect;
    // Only the right edge moves: a bar 200 pixels wide at fill 0.25 paints its first 50, so its
    // centre shows what lies behind it.
    painted.max.x = painted.min.x + painted.Size().x * fill;
    return painted.Contains(point);
}

Backdrop BackdropAt(std::span<const LaidOutView> below, const GameObject& self, glm::vec2 point,
                    const LayoutScreen& screen) {
    Backdrop backdrop{screen.clearColor, "the clear colour"};
    for (const LaidOutView& view : below) {
        const Image* image = ShownImage(view);
        if (image != nullptr && view.object != &self && Paints(view, *image, point)) {
            // Each result is the layer below for the next image, so `below` has to be in drawing
            // order. The image's colour stands for the whole image; the pixels of its sprite are
            // not read.
            backdrop.color = BlendOver(image->color, view.alpha, backdrop.color);
            backdrop.source = view.object->Path();
        }
    }
    return backdrop;
}

// `below`: the views drawn before this one.
void CheckContrast(std::span<const LaidOutView> below, const LaidOutView& view,
                   const LayoutScreen& screen, Findings& found) {
    const Text* text = ShownText(view);
    if (text == nullptr) {
        return;
    }
    Backdrop backdrop =
        BackdropAt(below, *view.object, (view.rect.min + view.rect.max) * 0.5f, screen);
    if (text->outline) {
        // The outline is what borders the letters, so it replaces the backdrop. It is blended
        // first because it may be translucent: black at 0.8 over white leaves a grey of 0.2.
        backdrop = {BlendOver(text->outlineColor, view.alpha, backdrop.color), "its outline"};
    }
    // ContrastRatio takes opaque colours, so the text's opacity has to be blended in beforehand.
    // White text at half opacity on black is measured as 0.5 grey, about 5.3:1 instead of 21:1.
    const Color shown = BlendOver(text->color, view.alpha, backdrop.color);
    const float ratio = ContrastRatio(shown, backdrop.color);
    if (ratio < kMinimumContrast) {
        found.push_back(fmt::format("contrast {0:.1f}:1 on {1} (text {2} on {3})", ratio,
                                    backdrop.source, Hex(shown), Hex(backdrop.color)));
    }
}

}  // namespace

std::string ToString(const LayoutProblem& problem) {
    return fmt::format("{0}: {1}", problem.path, problem.what);
}

std::vector<LayoutProblem> CheckLayout(std::span<const LaidOutView> views,
                                       const LayoutScreen& screen) {
    std::vector<LayoutProblem> problems;
    for (size_t i = 0; i < views.size(); ++i) {
        const LaidOutView& view = views[i];
        if (view.alpha <= 0) {
            continue;
        }
        Findings found;
        CheckTextFit(view, found);
        CheckArt(view, found);
        CheckReach(view, screen.size, found);
        // Only the views before this one are passed, so an image drawn later has no effect on the
        // contrast.
        CheckContrast(views.first(i), view, screen, found);
        const std::string path = view.object->Path();
        for (std::string& what : found) {
            problems.push_back({path, std::move(what)});
        }
    }
    return problems;
}

}  // namespace engine
