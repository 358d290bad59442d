#pragma once

#include <cstddef>

#include <glm/vec2.hpp>

namespace engine {

// Draws what is shown over the views as ImGui panels: the registered overlays (sandbox ads, the
// debugger), the front native alert dialog and a share sheet just shown, both modal. A press on
// a panel's button acts through the same calls the script driver uses.
class PanelRenderer {
public:
    void Draw(glm::vec2 screenSize);
    // Whether a panel covers the views now (they take no pointer input then).
    bool IsModal() const { return modal_; }

private:
    void DrawShareSheet(glm::vec2 screenSize);

    bool modal_ = false;
    std::size_t sheetsSeen_ = 0;
    double sheetShownAt_ = -1;
};

}  // namespace engine
