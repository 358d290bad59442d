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

// The size of a plain box, a button's or a short label's, in canvas units.
inline constexpr glm::vec2 kBoxSize{240, 60};

// The plain views the game's screens are drawn with: a box at a position (or stretched over its
// parent), a label, a button with a bold "Label" child, a full-screen panel, a canvas.
engine::GameObject& AddView(engine::GameObject& parent, const std::string& name,
                            glm::vec2 position = {0, 0}, bool stretched = false);
engine::Text& AddText(engine::GameObject& parent, const std::string& name, std::string text,
                      glm::vec2 position = {0, 0}, glm::vec2 size = kBoxSize);
// A label over the 3D view: outlined, so it reads on sky and grass alike.
engine::Text& AddHudText(engine::GameObject& parent, const std::string& name, std::string text,
                         glm::vec2 position = {0, 0}, glm::vec2 size = kBoxSize);
// A button's bold "Label", stretched over it.
engine::Text& AddLabel(engine::GameObject& button, std::string label);
engine::Image& AddImage(engine::GameObject& parent, const std::string& name, std::string sprite,
                        glm::vec2 position = {0, 0});
engine::Button& AddButton(engine::GameObject& parent, const std::string& name,
                          const std::string& label, glm::vec2 position);
// Stretched and shaded, covering what lies under it; hidden when `hidden`.
engine::GameObject& AddPanel(engine::GameObject& parent, const std::string& name,
                             bool hidden = true);
engine::GameObject& AddCanvas(engine::GameObject& root, int sortingOrder = 0);

}  // namespace lasso::views
