#pragma once

namespace engine {
class GameObject;
}

namespace quillon::lumen {

// The toast banner template: a coloured background with a message, its show and hide states.
engine::GameObject& BuildNotificationToast();

}  // namespace quillon::lumen
