/*
 * Paints the laid-out views as shapes, textures and glyph quads into ImGui's background list,
 * which lies beneath ImGui's windows. Draw starts the glyph atlas's frame, then goes through the
 * views in layout order, so later ones cover earlier ones. For each, DrawView works out a shade
 * from the pointer state and paints image, slider, then field or text. Glyph and sprite lookups
 * may upload textures, so a current GL context is needed as well as an open ImGui frame.
 */
#include "platform/window/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include <imgui.h>
#include <glm/common.hpp>

#include "platform/engine/GameObject.h"
#include "platform/render/TextDrawList.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiLayout.h"

namespace engine {

namespace {

// The shade darkens only the colour channels; alpha is scaled apart, so a pressed control does not
// turn see-through.
ImU32 ToImColor(const Color& color, float alpha, float shade = 1.0f) {
    return ImGui::GetColorU32(
        ImVec4(color.r * shade, color.g * shade, color.b * shade, color.a * alpha));
}

ImVec2 ToIm(glm::vec2 v) {
    return {v.x, v.y};
}

// The view's laid-out glyphs, each snapped to whole pixels as it was rasterised.
void DrawText(ImDrawList& list, const LaidOutView& view, GlyphAtlas& atlas) {
    for (const GlyphDraw& draw : TextDrawList(view)) {
        const GlyphAtlas::Glyph& glyph = atlas.Find(draw);
        if (glyph.size.x == 0) {
            continue;
        }
        const glm::vec2 corner = glm::round(draw.pen) + glyph.offset;
        list.AddImage(atlas.Texture(), ToIm(corner), ToIm(corner + glyph.size), ToIm(glyph.uvMin),
                      ToIm(glyph.uvMax), ToImColor(draw.color, 1.0f));
    }
}

// The caret after the field's text: a bar the height of a line, at the end of the last line.
void DrawCaret(ImDrawList& list, const LaidOutView& view) {
    const TextBlock& block = *view.text;
    const float middle = (view.rect.min.y + view.rect.max.y) * 0.5f;
    // With no lines yet the caret stands at the text's origin.
    const float x = view.textOrigin.x + (block.lines.empty() ? 0.0f : block.lines.back().width);
    // 0.4 up and down makes a bar 16 high for a line height of 20.
    const float half = block.lineHeight * 0.4f;
    list.AddLine({x + 1, middle - half}, {x + 1, middle + half},
                 ToImColor(Color::Black(), view.alpha), std::max(1.0f, view.scale * 2));
}

// How a selectable looks now: darker while pressed, greyed when it takes no input.
float Shade(const Component* view, const PointerLook& look) {
    // The cast also takes null, so a view without a selectable keeps full brightness.
    const auto* selectable = dynamic_cast<const Selectable*>(view);
    if (selectable == nullptr) {
        return 1.0f;
    }
    // Checked before the press, so a disabled control stays grey even while it is held.
    if (!selectable->IsInteractable()) {
        return 0.5f;
    }
    return look.pressed == selectable ? 0.7f : 1.0f;
}

// The image's art stretched over its rectangle, tinted by its colour; without art, its colour. A
// part-filled image shows its left part (bars).
void DrawImage(ImDrawList& list, const LaidOutView& view, const Image& image, float shade,
               SpriteTextures& sprites) {
    const ScreenRect& rect = view.rect;
    const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    // At fill 0.25 a 200-wide bar ends 50 pixels in, and the texture is cut at 0.25 too, so the
    // art is cropped and not squeezed.
    const glm::vec2 end{rect.min.x + rect.Size().x * fill, rect.max.y};
    const ImU32 color = ToImColor(image.color, view.alpha, shade);
    // The full size, not the filled part, so a moving bar keeps using one texture.
    const glm::ivec2 pixels(glm::round(rect.Size()));
    void* texture = image.sprite.empty() ? nullptr : sprites.Find(image.sprite, pixels);
    if (texture == nullptr) {
        list.AddRectFilled(ToIm(rect.min), ToIm(end), color, 4.0f * view.scale);
        return;
    }
    list.AddImage(texture, ToIm(rect.min), ToIm(end), {0, 0}, {fill, 1}, color);
}

void DrawSlider(ImDrawList& list, const LaidOutView& view, const Slider& slider, float shade) {
    const ScreenRect& rect = view.rect;
    const float middle = (rect.min.y + rect.max.y) * 0.5f;
    const float x = rect.min.x + rect.Size().x * slider.NormalizedValue();
    list.AddRectFilled({rect.min.x, middle - 3}, {rect.max.x, middle + 3},
                       ToImColor({0.2f, 0.2f, 0.2f, 1}, view.alpha));
    // The handle's radius is at least 6: a height of 40 gives 16, a height of 10 gives 6.
    list.AddCircleFilled({x, middle}, std::max(rect.Size().y * 0.4f, 6.0f),
                         ToImColor(Color::White(), view.alpha, shade));
}

void DrawField(ImDrawList& list, const LaidOutView& view, const InputField& field,
               const PointerLook& look, GlyphAtlas& atlas) {
    const bool focused = look.focused == &field;
    list.AddRectFilled(ToIm(view.rect.min), ToIm(view.rect.max),
                       ToImColor(Color::White(), view.alpha, Shade(&field, look)));
    list.AddRect(ToIm(view.rect.min), ToIm(view.rect.max),
                 ToImColor(focused ? Color{0.2f, 0.5f, 1, 1} : Color::Black(), view.alpha));
    DrawText(list, view, atlas);
    if (focused) {
        DrawCaret(list, view);
    }
}

void DrawView(ImDrawList& list, const LaidOutView& view, const PointerLook& look, GlyphAtlas& atlas,
              SpriteTextures& sprites) {
    const GameObject& object = *view.object;
    const auto* selectable = object.GetComponent<Selectable>();
    const float shade = Shade(selectable, look);
    // A disabled image is skipped, but a slider, field or text on the same object is still drawn.
    if (const auto* image = object.GetComponent<Image>(); image != nullptr && image->Enabled()) {
        DrawImage(list, view, *image, shade, sprites);
    }
    if (const auto* slider = object.GetComponent<Slider>(); slider != nullptr) {
        DrawSlider(list, view, *slider, shade);
    }
    // A field draws its own text after its box, which would otherwise cover it, so DrawText is
    // left to the other views.
    if (const auto* field = object.GetComponent<InputField>(); field != nullptr) {
        DrawField(list, view, *field, look, atlas);
    } else {
        DrawText(list, view, atlas);
    }
}

}  // namespace

void UiRenderer::Draw(glm::vec2 screenSize, const PointerLook& look) {
    atlas_.BeginFrame();
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    for (const LaidOutView& view : UiLayout::LayOut(screenSize)) {
        DrawView(list, view, look, atlas_, sprites_);
    }
}

}  // namespace engine
