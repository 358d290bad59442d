#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Tween.h"
#include "shared/Singleton.h"

namespace engine {
class AsyncOperation;
class CanvasGroup;
class GameObject;
}  // namespace engine

namespace quillon::lumen {

// The scene fader: one persistent full-screen overlay that fades to black before a scene change
// and back after it, blocking input meanwhile.
class FadeSystem : public shared::SingletonPersistent<FadeSystem> {
public:
    static constexpr const char* kFaderTemplatePath = "Prefabs/Fader";

    engine::Ref<engine::CanvasGroup> fadeCanvasGroup;
    std::optional<std::string> _sceneName;
    float fadeSpeed = 1;  // seconds per fade
    std::shared_ptr<engine::AsyncOperation> op;

    // Creates the overlay once, under `parent`, and fades in from black.
    void Initialize(engine::GameObject& parent);
    // Fades out, replaces the scene, fades in.
    void LoadScene(const std::string& sceneName);
    // The same fade for a background load started with its activation held back.
    void LoadSceneAsync(std::shared_ptr<engine::AsyncOperation> scene);
    // The overlay swallows input while state is true.
    void ToggleCanvasGroup(bool state);
    void OnLoadSceneCompleted(const std::string& scene);

private:
    // Moves the overlay's opacity to `target`, replacing a fade in progress.
    void FadeTo(float target, engine::TimeMode time, std::function<void()> onComplete);
    void BeginFadeOut(std::function<void()> then);

    engine::RoutineHandle fade_;
};

}  // namespace quillon::lumen
