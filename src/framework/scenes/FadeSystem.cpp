/*
 * Hides scene changes behind an overlay that fades to opaque, lets the new scene in and fades out
 * again. Both load methods hand BeginFadeOut the step that loads or activates the scene, which
 * runs once the overlay is opaque. The sceneLoaded event then brings OnLoadSceneCompleted, which
 * starts the fade back and clears the pending load. All fades share `fade_` and the canvas group
 * set by Initialize. With fading disabled in the settings, the scene is loaded or activated at
 * once.
 */
#include "framework/scenes/FadeSystem.h"

#include "framework/settings/LUMSettings.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Process.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Tween.h"
#include "platform/ui/Canvas.h"

namespace quillon::lumen {

void FadeSystem::Initialize(engine::GameObject& parent) {
    if (fadeCanvasGroup) {
        return;
    }
    engine::GameObject* overlay = engine::Resources::Instantiate(kFaderTemplatePath);
    if (overlay == nullptr) {
        return;  // Instantiate logged the missing template
    }
    overlay->SetParent(&parent);
    fadeCanvasGroup = overlay->GetComponent<engine::CanvasGroup>();
    if (!fadeCanvasGroup) {
        return;
    }
    // The overlay starts opaque, so the first scene is revealed by a fade as well.
    fadeCanvasGroup->alpha = 1;
    // Used as the tween's duration, so a larger value makes a slower fade.
    fadeSpeed = LUMSettings::GetFadeSpeed();
    FadeTo(0, engine::TimeMode::Game, [this] { ToggleCanvasGroup(false); });
}

void FadeSystem::LoadScene(const std::string& sceneName) {
    if (!sceneName.empty()) {
        _sceneName = sceneName;
    }
    if (!LUMSettings::EnableFadeTransition()) {
        engine::Process::Current().Scenes().LoadScene(sceneName);
        return;
    }
    // The name is captured by value because the callback can run long after this call has
    // returned.
    BeginFadeOut([sceneName] { engine::Process::Current().Scenes().LoadScene(sceneName); });
}

void FadeSystem::LoadSceneAsync(std::shared_ptr<engine::AsyncOperation> scene) {
    if (!scene) {
        return;  // the scene manager logged the unknown scene
    }
    op = std::move(scene);
    if (!LUMSettings::EnableFadeTransition()) {
        op->allowSceneActivation = true;
        return;
    }
    BeginFadeOut([this] {
        // OnLoadSceneCompleted resets `op`, so it is tested again when the fade ends.
        if (op) {
            op->allowSceneActivation = true;
        }
    });
}

void FadeSystem::BeginFadeOut(std::function<void()> then) {
    ToggleCanvasGroup(true);
    // Subscribing comes before the fade because FadeTo runs `then` immediately when there is no
    // canvas group, and a load finishing that early would go unnoticed.
    engine::Process::Current().Scenes().sceneLoaded.Subscribe(this,
                                                              &FadeSystem::OnLoadSceneCompleted);
    FadeTo(1, engine::TimeMode::Real, std::move(then));
}

void FadeSystem::OnLoadSceneCompleted(const std::string&) {
    FadeTo(0, engine::TimeMode::Real, [this] { ToggleCanvasGroup(false); });
    // The subscription lasts for one load; scenes loaded by other means afterwards do not trigger
    // a fade.
    engine::Process::Current().Scenes().sceneLoaded.Unsubscribe(this,
                                                                &FadeSystem::OnLoadSceneCompleted);
    op.reset();
    _sceneName.reset();
}

void FadeSystem::ToggleCanvasGroup(bool state) {
    if (fadeCanvasGroup) {
        fadeCanvasGroup->interactable = state;
        fadeCanvasGroup->blocksRaycasts = state;
    }
}

void FadeSystem::FadeTo(float target, engine::TimeMode time, std::function<void()> onComplete) {
    // Two running fades would both write the alpha, so the earlier one is stopped first.
    StopRoutine(fade_);
    if (!fadeCanvasGroup) {
        // Without an overlay the completion still runs, so scenes load even when the fader
        // template is missing.
        onComplete();
        return;
    }
    engine::Ref<engine::CanvasGroup> group = fadeCanvasGroup;
    // Starting from the current alpha avoids a jump when a fade is interrupted: one stopped at 0.4
    // goes from 0.4 to 1, over the full duration.
    fade_ = engine::StartTween(*this, engine::Tween{
                                          .from = group->alpha,
                                          .to = target,
                                          .duration = fadeSpeed,
                                          .time = time,
                                          .apply =
                                              [group](float alpha) {
                                                  if (group) {
                                                      group->alpha = alpha;
                                                  }
                                              },
                                          .onComplete = std::move(onComplete),
                                      });
}

}  // namespace quillon::lumen
