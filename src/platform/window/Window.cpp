/*
 * Runs the desktop window on SDL2, OpenGL and ImGui. Open builds the pieces in dependency order
 * into a Parts, and only a complete set becomes a Window, whose constructor hooks ReadInput and
 * Render into the process's frame stages. From then on the process drives it: queued SDL events go
 * to WindowInput, then Draw fills the back buffer and Render presents it. Screenshot and ClickView
 * work outside those hooks, the first by drawing a frame itself, the second by queueing events for
 * the next ReadInput.
 */
#include "platform/window/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <vector>

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <fmt/format.h>
#include <imgui.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Process.h"
#include "platform/engine/Time.h"
#include "platform/ui/FontFace.h"
#include "platform/ui/UiLayout.h"
#include "platform/window/AudioOutput.h"
#include "platform/window/PanelRenderer.h"
#include "platform/window/PngFile.h"
#include "platform/window/SceneRenderer.h"
#include "platform/window/UiRenderer.h"
#include "platform/window/WindowInput.h"

namespace engine {

// Everything the window owns, filled step by step by Open. The process is borrowed and must
// outlive the window, since the destructor of Window still reaches its stages.
struct Window::Parts {
    Process* process = nullptr;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // True only once both ImGui backends are set up, so a Parts dropped earlier does not shut them
    // down.
    bool imgui = false;
    std::unique_ptr<SceneRenderer> scene;
    std::unique_ptr<UiRenderer> views;
    std::unique_ptr<AudioOutput> audio;
    PanelRenderer panels;
    WindowInput input;
    StageHookId inputHook;
    StageHookId renderHook;

    // Also runs when Open gives up halfway, hence the checks. The order matters: the renderers and
    // the ImGui backend release OpenGL objects, so they go while the context exists, and the
    // context goes before its window. Left to member destruction, the renderers would outlive the
    // context.
    ~Parts() {
        scene.reset();
        views.reset();
        if (imgui) {
            ImGui_ImplOpenGL3_Shutdown();
            ImGui_ImplSDL2_Shutdown();
            ImGui::DestroyContext();
        }
        if (context != nullptr) {
            SDL_GL_DeleteContext(context);
        }
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        audio.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // In window coordinates, the unit of SDL's mouse events. On a high-DPI display the drawable
    // can have more pixels than this.
    glm::vec2 ScreenSize() const {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window, &width, &height);
        return {static_cast<float>(width), static_cast<float>(height)};
    }
};

namespace {

constexpr float kPanelFontPixels = 20;

std::string SdlProblem(std::string_view what) {
    return fmt::format("{0}: {1}", what, SDL_GetError());
}

// The panels (dialogs, overlays) are set in the views' typeface.
void UsePanelFont() {
    const std::string& file = FontFace::Of(FontStyle::Normal).File();
    if (!file.empty()) {
        ImGui::GetIO().Fonts->AddFontFromFileTTF(file.c_str(), kPanelFontPixels);
    }
}

}  // namespace

std::unique_ptr<Window> Window::Open(Process& process, const WindowOptions& options,
                                     std::string& problem) {
    auto parts = std::make_unique<Parts>();
    parts->process = &process;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        problem = SdlProblem("no display");
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and context, so they are set before
    // both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    const Uint32 flags =
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
        (options.fullscreen ? static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP) : 0U);
    parts->window = SDL_CreateWindow("Lasso Ranch", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     options.width, options.height, flags);
    if (parts->window == nullptr) {
        problem = SdlProblem("the window does not open");
        return nullptr;
    }
    parts->context = SDL_GL_CreateContext(parts->window);
    if (parts->context == nullptr) {
        problem = SdlProblem("no OpenGL 3.3 context");
        return nullptr;
    }
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    const GLubyte* renderer = glGetString(GL_RENDERER);
    LogInfo(fmt::format("OpenGL renderer: {0}",
                        renderer != nullptr ? reinterpret_cast<const char*>(renderer) : "unknown"));
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    // Keeps ImGui from writing its layout file to the working directory.
    ImGui::GetIO().IniFilename = nullptr;
    UsePanelFont();
    ImGui_ImplSDL2_InitForOpenGL(parts->window, parts->context);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    parts->imgui = true;
    // The renderers are built last because they need the current context; an exception from either
    // becomes the reported problem.
    try {
        parts->scene = std::make_unique<SceneRenderer>();
        parts->views = std::make_unique<UiRenderer>();
    } catch (const std::exception& e) {
        problem = e.what();
        return nullptr;
    }
    parts->audio = std::make_unique<AudioOutput>();
    return std::unique_ptr<Window>(new Window(std::move(parts)));
}

// The hooks capture this, which holds because a Window can be neither copied nor moved.
Window::Window(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {
    FrameStages& stages = parts_->process->Stages();
    parts_->inputHook = stages.Add(FrameStage::Input, 0, "window input", [this] { ReadInput(); });
    parts_->renderHook = stages.Add(FrameStage::Render, 0, "window", [this] { Render(); });
}

// Unhooks before parts_ is destroyed, so no stage can call into a dead window.
Window::~Window() {
    parts_->process->Stages().Remove(parts_->inputHook);
    parts_->process->Stages().Remove(parts_->renderHook);
}

void Window::ReadInput() {
    SDL_Event event;
    const glm::vec2 screen = parts_->ScreenSize();
    while (SDL_PollEvent(&event) != 0) {
        // ImGui sees each event first. Its WantCaptureMouse was worked out at the last NewFrame,
        // so it describes the panels as last drawn.
        ImGui_ImplSDL2_ProcessEvent(&event);
        const bool panelsTakePointer = parts_->panels.IsModal() || ImGui::GetIO().WantCaptureMouse;
        parts_->input.Handle(event, screen, panelsTakePointer);
    }
    // After the loop, so that a focus change made by this frame's events already decides whether
    // the keys steer.
    parts_->input.Poll();
}

// Leaves the picture in the back buffer without presenting it, so Screenshot can read it back. The
// scene goes first and ImGui's output over it; the scene is sized in pixels, the views and panels
// in window coordinates.
void Window::Draw() {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(parts_->window, &width, &height);
    parts_->scene->Draw(width, height);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    const glm::vec2 screen = parts_->ScreenSize();
    parts_->views->Draw(screen, parts_->input.Look());
    parts_->panels.Draw(screen);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void Window::Render() {
    Draw();
    parts_->audio->Mix(Time::unscaledDeltaTime());
    SDL_GL_SwapWindow(parts_->window);
}

std::string Window::ClickView(const std::string& path) {
    const GameObject* object = FindObject(path);
    const std::optional<ScreenRect> rect =
        object != nullptr ? UiLayout::RectOf(*object, parts_->ScreenSize()) : std::nullopt;
    if (!rect) {
        return fmt::format("no view at {0}", path);
    }
    // A view from (100, 200) to (300, 240) is clicked at (200, 220).
    const glm::vec2 centre = (rect->min + rect->max) * 0.5f;
    // Down must come before up: the press records the view that the release is compared with.
    for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event event{};
        event.button.type = type;
        event.button.windowID = SDL_GetWindowID(parts_->window);
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = static_cast<Sint32>(centre.x);
        event.button.y = static_cast<Sint32>(centre.y);
        if (SDL_PushEvent(&event) < 0) {
            return SdlProblem("the click is not queued");
        }
    }
    return "";
}

std::string Window::Screenshot(const std::string& file) {
    Draw();
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(parts_->window, &width, &height);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // Rows without padding, as the buffer's size of width * height * 4 assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    // Read before the swap, after which the back buffer's content is undefined.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    SDL_GL_SwapWindow(parts_->window);
    // GL's rows run bottom-up; PNG's top-down.
    std::vector<uint8_t> flipped(pixels.size());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        // With a height of 3, row 0 lands in row 2, row 1 stays and row 2 lands in row 0.
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y)), row,
                    flipped.begin() +
                        static_cast<std::ptrdiff_t>(row * static_cast<size_t>(height - 1 - y)));
    }
    const std::string problem = WritePng(file, width, height, flipped);
    return problem.empty() ? "" : fmt::format("screenshot {0}: {1}", file, problem);
}

}  // namespace engine
