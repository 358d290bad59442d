#pragma once

#include <string>

#include <glm/vec2.hpp>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace lasso::views {

// The plain views the game's screens are drawn with: a box at a position (or stretched over its
// parent), a label, a button with a "Label" child, a full-screen panel, a canvas.
engine::GameObject& AddView(engine::GameObject& parent, const std::string& name,
                            glm::vec2 position = {0, 0}, bool stretched = false);
engine::Text& AddText(engine::GameObject& parent, const std::string& name, std::string text,
                      glm::vec2 position = {0, 0});
engine::Image& AddImage(engine::GameObject& parent, const std::string& name, std::string sprite,
                        glm::vec2 position = {0, 0});
engine::Button& AddButton(engine::GameObject& parent, const std::string& name,
                          const std::string& label, glm::vec2 position);
// Stretched and shaded, covering what lies under it; hidden when `hidden`.
engine::GameObject& AddPanel(engine::GameObject& parent, const std::string& name,
                             bool hidden = true);
engine::GameObject& AddCanvas(engine::GameObject& root, int sortingOrder = 0);

}  // namespace lasso::views
