/*
 * Binds the window options to the command line and turns the parsed values into a WindowRequest.
 * AddTo gives CLI11 references to the struct's members, so the struct must outlive the parse. The
 * validators refuse bad text during it, which is why Request can read the strings afterwards
 * without checking them.
 */
#include "app/play/PlayWindowOptions.h"

#include <cstdio>
#include <cstdlib>

namespace lasso::play {

namespace {

const CLI::Validator kSize(
    [](const std::string& text) -> std::string {
        int width = 0;
        int height = 0;
        char by = 0;
        char rest = 0;
        // The last %c matches only if something follows the height, so a count of exactly 3
        // refuses trailing text: "1280x720" gives 3, "1280x720p" gives 4.
        const bool ok = std::sscanf(text.c_str(), "%d%c%d%c", &width, &by, &height, &rest) == 3 &&
                        by == 'x' && width >= 160 && height >= 120 && width <= 16384 &&
                        height <= 16384;
        return ok ? "" : "expected WIDTHxHEIGHT in pixels, at least 160x120, e.g. 1280x720";
    },
    "WxH");

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

void PlayWindowOptions::AddTo(CLI::App& app) {
    app.add_option("--window", size, "the window's size, WIDTHxHEIGHT (default 1280x720)")
        ->check(kSize);
    app.add_flag("--fullscreen", fullscreen, "the window fills the screen");
    app.add_option("--vsync", vsync, "on (default) or off: frames wait for the display")
        ->check(CLI::IsMember({"on", "off"}));
}

WindowRequest PlayWindowOptions::Request() const {
    WindowRequest request;
    std::sscanf(size.c_str(), "%dx%d", &request.width, &request.height);
    request.fullscreen = fullscreen;
    request.vsync = vsync == "on";
    return request;
}

bool DisplayAvailable() {
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
}

}  // namespace lasso::play
