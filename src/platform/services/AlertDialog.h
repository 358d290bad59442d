#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::services {

struct AlertButton {
    std::string label;
    std::function<void()> action;  // may be empty
};

// A native alert in the default style.
struct AlertDialog {
    std::string title;
    std::string message;
    std::vector<AlertButton> buttons;  // action buttons, in order
    std::optional<AlertButton> cancelButton;
};

// What a renderer or a driver sees of a dialog.
struct DialogView {
    std::string title;
    std::string message;
    std::vector<std::string> buttons;  // labels of the action buttons
    std::string cancelButton;          // empty: none

    bool operator==(const DialogView&) const = default;
};

// Native alert dialogs shown over the game. A button's action runs on a later frame than the
// press. When the sandbox's alertChoice names a button of a dialog, that button is pressed on the
// frame after the dialog was shown.
class AlertDialogs {
public:
    static void Show(AlertDialog dialog);
    // The dialogs on screen, the front one last.
    static std::vector<DialogView> Open();
    // Presses the button with this label on the front dialog, which closes at once. False when no
    // dialog is open or the front one has no such button.
    static bool Press(std::string_view label);
    // Every dialog shown in this process, in order.
    static const std::vector<DialogView>& Shown();
};

}  // namespace engine::services
