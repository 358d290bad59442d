#pragma once

#include <functional>
#include <ostream>
#include <span>
#include <string>

#include "app/play/PlayWindow.h"
#include "platform/engine/SceneManager.h"

namespace lasso::play {

// The scenes a build brings: registered into each new process, with the one a run starts in,
// and what that scene leaves for every later one, made when a run starts in another scene.
struct GameScenes {
    std::function<void(engine::SceneManager&)> registerScenes;
    std::string firstScene;  // empty: none
    std::function<void()> openSessionPastFirstScene;
};

// Exit statuses of `play`.
inline constexpr int kScriptHeld = 0;
inline constexpr int kScriptLineFailed = 1;
inline constexpr int kScriptUnusable = 2;  // unreadable, an unknown command, a bad command line

// `lasso-ranch play ARGS...`: runs the game on `scenes`, driven by a script if one is given,
// until the script ends, --seconds pass or the game quits. A failed line is printed on `err` as
// "script line N: COMMAND: REASON". With `openWindow`, a display and no --headless, it plays in a
// window on the real clock; otherwise headless.
int RunPlayCommand(std::span<const std::string> args, const GameScenes& scenes, std::ostream& out,
                   std::ostream& err, const OpenPlayWindow& openWindow = {});

}  // namespace lasso::play
