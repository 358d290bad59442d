/*
 * Imitates a load with a timer. StartFakeLoading resets the timer and shows the chosen indicator,
 * Update turns elapsed game time into a fill amount, and OnFakeLoadingComplete swaps this overlay
 * for the panel. isLoading gates the cycle.
 */
#include "framework/scenes/LUM_FakeLoadingScreen.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Graphic.h"

namespace quillon::lumen {

void LUM_FakeLoadingScreen::StartFakeLoading(engine::GameObject* objectToActivate) {
    objectToActivateAfterLoading = objectToActivate;
    timer = 0;
    isLoading = true;
    // Both are hidden first, so that a run with another loadingType shows no indicator left from
    // an earlier run.
    for (const auto* indicator : {&loadingBar, &loadingIcon}) {
        if (*indicator) {
            (*indicator)->SetActive(false);
        }
    }
    if (loadingType == LoadingType::Bar && loadingBar) {
        loadingBar->SetActive(true);
        if (loadingBarFill) {
            loadingBarFill->SetFillAmount(0);
        }
    } else if (loadingType == LoadingType::Icon && loadingIcon) {
        loadingIcon->SetActive(true);
    }
    GetGameObject().SetActive(true);
}

void LUM_FakeLoadingScreen::Update() {
    if (!isLoading) {
        return;
    }
    timer += static_cast<float>(engine::Time::deltaTime());
    // With a duration of 3 seconds, a timer of 1.5 gives 0.5; the clamp holds a last frame that
    // overshoots at 1.
    const float t = std::clamp(timer / fakeLoadDuration, 0.0f, 1.0f);
    if (loadingType == LoadingType::Bar && loadingBarFill) {
        loadingBarFill->SetFillAmount(t);
    }
    if (t >= 1) {
        isLoading = false;
        OnFakeLoadingComplete();
    }
}

void LUM_FakeLoadingScreen::OnFakeLoadingComplete() {
    if (objectToActivateAfterLoading) {
        objectToActivateAfterLoading->SetActive(true);
    }
    GetGameObject().SetActive(false);
}

}  // namespace quillon::lumen
