#pragma once

#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "app/play/PlayWindow.h"

namespace lasso::play {

// The window options of `play`: --window WxH, --fullscreen, --vsync on|off.
struct PlayWindowOptions {
    std::string size = "1280x720";
    bool fullscreen = false;
    std::string vsync = "on";

    void AddTo(CLI::App& app);
    WindowRequest Request() const;
};

// Whether a display is there to open a window on ($DISPLAY or $WAYLAND_DISPLAY set).
bool DisplayAvailable();

}  // namespace lasso::play
