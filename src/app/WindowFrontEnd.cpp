/*
 * Adapts an engine::Window to the PlayWindow interface, so that play code can open a window, take
 * screenshots and click views without depending on the window class.
 */
#include "app/WindowFrontEnd.h"

#include "platform/window/Window.h"

namespace lasso {

namespace {

class FrontEndWindow : public play::PlayWindow {
public:
    explicit FrontEndWindow(std::unique_ptr<engine::Window> window) : window_(std::move(window)) {}
    std::string Screenshot(const std::string& file) override { return window_->Screenshot(file); }
    std::string MouseClick(const std::string& path) override { return window_->ClickView(path); }

private:
    std::unique_ptr<engine::Window> window_;
};

}  // namespace

play::OpenPlayWindow WindowFrontEnd() {
    return [](engine::Process& process, const play::WindowRequest& request,
              std::string& problem) -> std::unique_ptr<play::PlayWindow> {
        const engine::WindowOptions options{request.width, request.height, request.fullscreen,
                                            request.vsync};
        std::unique_ptr<engine::Window> window = engine::Window::Open(process, options, problem);
        // A null window is passed on as null, with problem left as Open set it, so a
        // FrontEndWindow never wraps a null pointer.
        return window == nullptr ? nullptr : std::make_unique<FrontEndWindow>(std::move(window));
    };
}

}  // namespace lasso
