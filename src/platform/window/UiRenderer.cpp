#include "platform/window/UiRenderer.h"

#include <algorithm>

#include <imgui.h>

#include "platform/engine/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiLayout.h"

namespace engine {

namespace {

ImU32 ToImColor(const Color& color, float alpha, float shade = 1.0f) {
    return ImGui::GetColorU32(
        ImVec4(color.r * shade, color.g * shade, color.b * shade, color.a * alpha));
}

ImVec2 ToIm(glm::vec2 v) {
    return {v.x, v.y};
}

void DrawText(ImDrawList& list, const LaidOutView& view, const std::string& text, Color color,
              float fontSize) {
    ImFont* font = ImGui::GetFont();
    const float size = std::max(fontSize * view.scale, 6.0f);
    const ImVec2 extent = font->CalcTextSizeA(size, view.rect.Size().x, 0.0f, text.c_str());
    const glm::vec2 at = (view.rect.min + view.rect.max - glm::vec2(extent.x, extent.y)) * 0.5f;
    list.AddText(font, size, ToIm(at), ToImColor(color, view.alpha), text.c_str());
}

// How a selectable looks now: darker while pressed, greyed when it takes no input.
float Shade(const Component* view, const PointerLook& look) {
    const auto* selectable = dynamic_cast<const Selectable*>(view);
    if (selectable == nullptr) {
        return 1.0f;
    }
    if (!selectable->IsInteractable()) {
        return 0.5f;
    }
    return look.pressed == selectable ? 0.7f : 1.0f;
}

void DrawImage(ImDrawList& list, const LaidOutView& view, const Image& image, float shade) {
    const ScreenRect& rect = view.rect;
    const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    const glm::vec2 end{rect.min.x + rect.Size().x * fill, rect.max.y};
    list.AddRectFilled(ToIm(rect.min), ToIm(end), ToImColor(image.color, view.alpha, shade),
                       4.0f * view.scale);
}

void DrawSlider(ImDrawList& list, const LaidOutView& view, const Slider& slider, float shade) {
    const ScreenRect& rect = view.rect;
    const float middle = (rect.min.y + rect.max.y) * 0.5f;
    const float x = rect.min.x + rect.Size().x * slider.NormalizedValue();
    list.AddRectFilled({rect.min.x, middle - 3}, {rect.max.x, middle + 3},
                       ToImColor({0.2f, 0.2f, 0.2f, 1}, view.alpha));
    list.AddCircleFilled({x, middle}, std::max(rect.Size().y * 0.4f, 6.0f),
                         ToImColor(Color::White(), view.alpha, shade));
}

void DrawField(ImDrawList& list, const LaidOutView& view, const InputField& field,
               const PointerLook& look) {
    const bool focused = look.focused == &field;
    list.AddRectFilled(ToIm(view.rect.min), ToIm(view.rect.max),
                       ToImColor(Color::White(), view.alpha, Shade(&field, look)));
    list.AddRect(ToIm(view.rect.min), ToIm(view.rect.max),
                 ToImColor(focused ? Color{0.2f, 0.5f, 1, 1} : Color::Black(), view.alpha));
    DrawText(list, view, focused ? field.Text() + "|" : field.Text(), Color::Black(), 32);
}

void DrawView(ImDrawList& list, const LaidOutView& view, const PointerLook& look) {
    const GameObject& object = *view.object;
    const auto* selectable = object.GetComponent<Selectable>();
    const float shade = Shade(selectable, look);
    if (const auto* image = object.GetComponent<Image>(); image != nullptr && image->Enabled()) {
        DrawImage(list, view, *image, shade);
    }
    if (const auto* slider = object.GetComponent<Slider>(); slider != nullptr) {
        DrawSlider(list, view, *slider, shade);
    }
    if (const auto* field = object.GetComponent<InputField>(); field != nullptr) {
        DrawField(list, view, *field, look);
    }
    if (const auto* text = object.GetComponent<Text>(); text != nullptr && text->Enabled()) {
        DrawText(list, view, text->text, text->color, static_cast<float>(text->fontSize));
    }
}

}  // namespace

void DrawViews(glm::vec2 screenSize, const PointerLook& look) {
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    for (const LaidOutView& view : UiLayout::LayOut(screenSize)) {
        DrawView(list, view, look);
    }
}

}  // namespace engine
