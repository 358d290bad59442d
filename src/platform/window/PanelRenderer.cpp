/*
 * Draws a frame's floating panels in ImGui and works out whether they block the views beneath.
 * Draw clears modal_, then goes through the overlays, the last open alert and the share sheet,
 * each of which hands CentredPanel a callback for its content. IsModal therefore speaks of the
 * latest Draw. This must run inside an ImGui frame, and a pressed button acts at once, in the
 * middle of drawing.
 */
#include "platform/window/PanelRenderer.h"

#include <algorithm>
#include <cfloat>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <imgui.h>

#include "platform/engine/Time.h"
#include "platform/services/AlertDialog.h"
#include "platform/services/ShareSheet.h"
#include "platform/ui/ScreenOverlays.h"

namespace engine {

namespace {

constexpr double kShareSheetSeconds = 1.5;
// Dialogs are as wide as a phone's: most of a narrow screen, a fixed width on a wide one.
constexpr float kDialogWidth = 440;
constexpr float kDialogScreenShare = 0.9f;
constexpr ImGuiWindowFlags kPanelFlags =
    ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoResize |
    ImGuiWindowFlags_AlwaysAutoResize;

enum class PanelSize { Content, Dialog, FullScreen };

// A centred panel; `Body` draws its content.
template <class Body>
void CentredPanel(const std::string& id, glm::vec2 screenSize, PanelSize panelSize, Body body) {
    const bool fullScreen = panelSize == PanelSize::FullScreen;
    if (fullScreen) {
        ImGui::SetNextWindowPos({0, 0});
        ImGui::SetNextWindowSize({screenSize.x, screenSize.y});
    } else {
        ImGui::SetNextWindowPos({screenSize.x * 0.5f, screenSize.y * 0.5f}, ImGuiCond_Always,
                                {0.5f, 0.5f});
    }
    if (panelSize == PanelSize::Dialog) {
        // A 400-wide screen gives 360, a 1000-wide one 440. Equal lower and upper widths pin it,
        // while the height is free to follow the content.
        const float width = std::min(kDialogWidth, screenSize.x * kDialogScreenShare);
        ImGui::SetNextWindowSizeConstraints({width, 0}, {width, FLT_MAX});
    }
    // Auto-resize would shrink a full-screen panel to its content.
    const ImGuiWindowFlags flags =
        fullScreen ? kPanelFlags & ~ImGuiWindowFlags_AlwaysAutoResize : kPanelFlags;
    if (ImGui::Begin(id.c_str(), nullptr, flags)) {
        body();
    }
    // ImGui wants End after every Begin, even one that returned false.
    ImGui::End();
}

void DrawOverlay(const OverlayPanel& panel, int index, glm::vec2 screenSize) {
    // ImGui shows the title up to ## but hashes the whole string, so the index keeps two overlays
    // with the same title apart.
    CentredPanel(fmt::format("{0}##overlay{1}", panel.title, index), screenSize,
                 panel.fullScreen ? PanelSize::FullScreen : PanelSize::Content, [&] {
                     for (const std::string& line : panel.lines) {
                         ImGui::TextUnformatted(line.c_str());
                     }
                     for (const OverlayButton& button : panel.buttons) {
                         if (ImGui::Button(button.label.c_str()) && button.action) {
                             button.action();
                         }
                         ImGui::SameLine();
                     }
                 });
}

void DrawAlert(const services::DialogView& dialog, glm::vec2 screenSize) {
    CentredPanel(fmt::format("{0}##alert", dialog.title), screenSize, PanelSize::Dialog, [&] {
        // Passed as an argument, so a percent sign in the message is not read as a format.
        ImGui::TextWrapped("%s", dialog.message.c_str());
        std::vector<std::string> labels = dialog.buttons;
        if (!dialog.cancelButton.empty()) {
            labels.push_back(dialog.cancelButton);
        }
        for (const std::string& label : labels) {
            if (ImGui::Button(label.c_str())) {
                services::AlertDialogs::Press(label);
                // The dialog has been answered, so its remaining buttons are not drawn this frame.
                break;
            }
            ImGui::SameLine();
        }
    });
}

}  // namespace

void PanelRenderer::DrawShareSheet(glm::vec2 screenSize) {
    const std::vector<services::ShareSheet>& sheets = services::ShareSheets::Shown();
    const double now = Time::realtimeSinceStartup();
    // A changed count is taken as a new sheet and restarts the 1.5 seconds: a second sheet
    // arriving after 1 second is shown until 2.5.
    if (sheets.size() != sheetsSeen_) {
        sheetsSeen_ = sheets.size();
        sheetShownAt_ = now;
    }
    if (sheets.empty() || now - sheetShownAt_ > kShareSheetSeconds) {
        return;
    }
    modal_ = true;
    CentredPanel("Share##sheet", screenSize, PanelSize::Dialog, [&] {
        ImGui::TextWrapped("%s", sheets.back().text.c_str());
        ImGui::TextUnformatted(sheets.back().url.c_str());
    });
}

void PanelRenderer::Draw(glm::vec2 screenSize) {
    modal_ = false;
    int index = 0;
    for (const OverlayPanel& panel : ScreenOverlays::Visible()) {
        modal_ = modal_ || panel.fullScreen;
        DrawOverlay(panel, index++, screenSize);
    }
    // Held in a local so the dialog being drawn outlives a press that closes it.
    if (const std::vector<services::DialogView> open = services::AlertDialogs::Open();
        !open.empty()) {
        modal_ = true;
        DrawAlert(open.back(), screenSize);
    }
    DrawShareSheet(screenSize);
}

}  // namespace engine
