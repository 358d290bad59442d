/*
 * Keeps the process's alert dialogs in two lists: the ones still open and a log of those shown.
 * Show() adds to both; Press() and the sandbox's automatic choice go through Close(), which
 * removes the dialog and hands back the button's action. Actions run by way of DeliverLater, so
 * neither Show() nor Press() runs one inside the caller's own call.
 */
#include "platform/services/AlertDialog.h"

#include <algorithm>
#include <cstdint>

#include "platform/engine/Process.h"
#include "platform/services/Delivery.h"
#include "platform/services/Sandbox.h"

namespace engine::services {

namespace {

struct OpenDialog {
    // Lets a queued press find its dialog again after the list has changed; ids count up from 1.
    uint64_t id;
    AlertDialog dialog;
};

struct DialogState {
    std::vector<OpenDialog> open;
    std::vector<DialogView> shown;
    uint64_t nextId = 1;
};

DialogState& State() {
    return Process::Current().State<DialogState>();
}

DialogView ViewOf(const AlertDialog& dialog) {
    DialogView view{dialog.title, dialog.message, {}, {}};
    for (const AlertButton& button : dialog.buttons) {
        view.buttons.push_back(button.label);
    }
    if (dialog.cancelButton) {
        view.cancelButton = dialog.cancelButton->label;
    }
    return view;
}

// Action buttons come before the cancel button, so when labels are equal the first action button
// wins. The result points into `dialog` and is valid only as long as that stays in place.
const AlertButton* FindButton(const AlertDialog& dialog, std::string_view label) {
    auto found = std::ranges::find(dialog.buttons, label, &AlertButton::label);
    if (found != dialog.buttons.end()) {
        return &*found;
    }
    return dialog.cancelButton && dialog.cancelButton->label == label ? &*dialog.cancelButton
                                                                      : nullptr;
}

// Closes the open dialog `id` through its button `label`: that button's action (possibly empty),
// or nullopt when the dialog is no longer open or has no such button.
std::optional<std::function<void()>> Close(uint64_t id, std::string_view label) {
    auto& open = State().open;
    auto dialog = std::ranges::find(open, id, &OpenDialog::id);
    if (dialog == open.end()) {
        return std::nullopt;
    }
    const AlertButton* button = FindButton(dialog->dialog, label);
    if (button == nullptr) {
        return std::nullopt;
    }
    // Copied before the erase, which destroys the dialog and its button with it.
    std::function<void()> action = button->action;
    open.erase(dialog);
    return action;
}

void PressChosen(uint64_t id, std::string label) {
    // Nothing happens when the dialog was closed in the meantime; a button with an empty action
    // still closes it.
    if (auto action = Close(id, label); action && *action) {
        (*action)();
    }
}

}  // namespace

void AlertDialogs::Show(AlertDialog dialog) {
    DialogState& state = State();
    const uint64_t id = state.nextId++;
    state.shown.push_back(ViewOf(dialog));
    const std::string& choice = Sandbox().alertChoice;
    if (!choice.empty() && FindButton(dialog, choice) != nullptr) {
        // The choice is captured by value, so changing alertChoice afterwards does not affect this
        // dialog.
        DeliverLater([id, choice] { PressChosen(id, choice); });
    }
    state.open.push_back({id, std::move(dialog)});
}

std::vector<DialogView> AlertDialogs::Open() {
    std::vector<DialogView> views;
    for (const OpenDialog& open : State().open) {
        views.push_back(ViewOf(open.dialog));
    }
    return views;
}

bool AlertDialogs::Press(std::string_view label) {
    auto& open = State().open;
    if (open.empty()) {
        return false;
    }
    auto action = Close(open.back().id, label);
    if (action && *action) {
        DeliverLater(std::move(*action));
    }
    // Moving the action out leaves the optional engaged, so this still tells whether a button was
    // pressed, even one with an empty action.
    return action.has_value();
}

const std::vector<DialogView>& AlertDialogs::Shown() {
    return State().shown;
}

}  // namespace engine::services
