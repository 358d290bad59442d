#pragma once

#include <string>

#include "platform/engine/Ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace quillon::adweave {
class AdWeave;
}  // namespace quillon::adweave

namespace quillon::lumen {

class GameManager;
class LUM_SFXController;

// What the level controller's set-up, play and end share; defined in LUM_GameController.cpp.
namespace game_controller {

GameManager& Session();
adweave::AdWeave& Ads();
// The sound controller while it is available, else none.
LUM_SFXController* Sound();
void SetActive(const engine::Ref<engine::GameObject>& object, bool active);
void SetText(const engine::Ref<engine::Text>& label, std::string text);
void SetTimeScale(float scale);

}  // namespace game_controller

}  // namespace quillon::lumen
