/*
 * Translates SDL events into Input axes and buttons and into UiDriver calls on views. Handle takes
 * the events one by one and Poll then sets the steering axes. Two references carry state between
 * events: pressed_ ties a release or a drag to the view the press hit, and focused_ sends typing
 * to a field and turns steering off.
 */
#include "platform/window/WindowInput.h"

#include <algorithm>
#include <string>

#include "platform/engine/Application.h"
#include "platform/input/Input.h"
#include "platform/ui/ScreenOverlays.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/UiLayout.h"

namespace engine {

namespace {

// Moving 10 pixels adds 1.0 to the axis.
constexpr float kMouseLookPerPixel = 0.1f;

// Gives -1, 0 or 1. Opposite keys cancel out, and a letter held together with its arrow counts
// once.
float KeyAxis(const Uint8* keys, SDL_Scancode negative, SDL_Scancode negativeArrow,
              SDL_Scancode positive, SDL_Scancode positiveArrow) {
    const bool minus = keys[negative] != 0 || keys[negativeArrow] != 0;
    const bool plus = keys[positive] != 0 || keys[positiveArrow] != 0;
    return static_cast<float>(plus) - static_cast<float>(minus);
}

// The text without its last UTF-8 code point.
std::string WithoutLastCharacter(std::string text) {
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.back());
        text.pop_back();
        // Continuation bytes have the form 10xxxxxx, so popping stops after the first byte that
        // does not. For 61 C3 A9, A9 goes, then C3 ends the loop and 61 remains.
        if ((byte & 0xC0U) != 0x80U) {
            break;
        }
    }
    return text;
}

}  // namespace

void WindowInput::Poll() {
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    // Zeroes are written rather than nothing, so that a key held when the field took focus does
    // not go on steering.
    if (focused_) {  // typing is not steering
        Input::SetAxis("Horizontal", 0);
        Input::SetAxis("Vertical", 0);
        return;
    }
    Input::SetAxis("Horizontal", KeyAxis(keys, SDL_SCANCODE_A, SDL_SCANCODE_LEFT, SDL_SCANCODE_D,
                                         SDL_SCANCODE_RIGHT));
    Input::SetAxis("Vertical", KeyAxis(keys, SDL_SCANCODE_S, SDL_SCANCODE_DOWN, SDL_SCANCODE_W,
                                       SDL_SCANCODE_UP));
}

PointerLook WindowInput::Look() const {
    return {pressed_.Get(), focused_.Get()};
}

void WindowInput::Handle(const SDL_Event& event, glm::vec2 screenSize, bool uiWantsPointer) {
    switch (event.type) {
        case SDL_QUIT:
            Application::Quit();
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT && !uiWantsPointer) {
                PointerDown({event.button.x, event.button.y}, screenSize);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            // Not held back by uiWantsPointer, unlike the press: a panel that appears in between
            // must not leave pressed_ set.
            if (event.button.button == SDL_BUTTON_LEFT) {
                PointerUp({event.button.x, event.button.y}, screenSize);
            }
            break;
        case SDL_MOUSEMOTION:
            PointerMoved(event.motion, screenSize);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            Key(event.key);
            break;
        case SDL_TEXTINPUT:
            if (InputField* field = focused_.Get(); field != nullptr) {
                UiDriver::Type(*field, field->Text() + event.text.text);
            }
            break;
        default:
            break;
    }
}

// A press on empty space gives a null view, which clears pressed_ and the focus. A slider jumps to
// the pointer at once, before any motion.
void WindowInput::PointerDown(glm::vec2 point, glm::vec2 screenSize) {
    Selectable* view = UiLayout::ViewAt(point, screenSize);
    pressed_ = view;
    auto* field = dynamic_cast<InputField*>(view);
    Focus(field != nullptr && field->IsInteractable() && UiDriver::FindBlocker(*field) == nullptr
              ? field
              : nullptr);
    if (auto* slider = dynamic_cast<Slider*>(view); slider != nullptr) {
        DragSlider(*slider, point, screenSize);
    }
}

void WindowInput::PointerUp(glm::vec2 point, glm::vec2 screenSize) {
    Selectable* pressed = pressed_.Get();
    // Cleared before the click runs, so the button no longer counts as held while its handlers
    // work. Releasing elsewhere drops the click.
    pressed_ = nullptr;
    auto* button = dynamic_cast<Button*>(pressed);
    if (button != nullptr && UiLayout::ViewAt(point, screenSize) == button) {
        UiDriver::Click(*button);
    }
}

void WindowInput::PointerMoved(const SDL_MouseMotionEvent& motion, glm::vec2 screenSize) {
    if ((motion.state & SDL_BUTTON_RMASK) != 0) {
        Input::AddAxisDelta("Mouse X", static_cast<float>(motion.xrel) * kMouseLookPerPixel);
        // SDL's y grows downwards; the sign is turned so that moving the mouse up is positive.
        Input::AddAxisDelta("Mouse Y", -static_cast<float>(motion.yrel) * kMouseLookPerPixel);
    }
    if (auto* slider = dynamic_cast<Slider*>(pressed_.Get()); slider != nullptr) {
        DragSlider(*slider, {motion.x, motion.y}, screenSize);
    }
}

void WindowInput::DragSlider(Slider& slider, glm::vec2 point, glm::vec2 screenSize) {
    const std::optional<ScreenRect> rect = UiLayout::RectOf(slider.GetGameObject(), screenSize);
    // A slider without width would divide by zero below.
    if (!rect || rect->Size().x <= 0) {
        return;
    }
    // For a slider 200 wide starting at x = 100, a pointer at 150 gives 0.25, and a range of 0 to
    // 10 then gives 2.5. Beyond the ends it stays at the minimum or maximum.
    const float along = std::clamp((point.x - rect->min.x) / rect->Size().x, 0.0f, 1.0f);
    UiDriver::Drag(slider, slider.minValue + along * (slider.maxValue - slider.minValue));
}

// Leaving a field submits its text; clicking the focused field again does not. SDL sends
// SDL_TEXTINPUT only while text input is started, so that follows the focus.
void WindowInput::Focus(InputField* field) {
    if (InputField* previous = focused_.Get(); previous != nullptr && previous != field) {
        UiDriver::Submit(*previous);
    }
    focused_ = field;
    if (field != nullptr) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

void WindowInput::Key(const SDL_KeyboardEvent& key) {
    const bool down = key.type == SDL_KEYDOWN;
    // A focused field swallows key presses but not releases, so a Space held before the focus
    // still lets go of "Throw".
    if (InputField* field = focused_.Get(); field != nullptr && down) {
        if (key.keysym.sym == SDLK_BACKSPACE) {
            UiDriver::Type(*field, WithoutLastCharacter(field->Text()));
        } else if (key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_ESCAPE) {
            Focus(nullptr);
        }
        return;
    }
    switch (key.keysym.sym) {
        case SDLK_SPACE:
            Input::SetButton("Throw", down);
            break;
        case SDLK_ESCAPE:
            // Auto-repeats are ignored. An Esc that has just closed a field and is still held
            // therefore does not also pause.
            if (down && key.repeat == 0) {
                Input::Press("Pause");
            }
            break;
        case SDLK_F3:
            if (down && key.repeat == 0) {
                ScreenOverlays::Toggle("F3");
            }
            break;
        default:
            break;
    }
}

}  // namespace engine
