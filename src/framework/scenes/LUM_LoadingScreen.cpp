/*
 * Joins a held background load to a smoothed progress value. Start resets the indicators, starts
 * StartLevelLoad and shows the ad; after its delay that routine stores the operation in Async, and
 * only then does Update begin to move fill_. Once fill_ is nearly full and the load has reached
 * its held point, Update starts ActivateLevel, which hides the ad, waits and lets the scene
 * switch.
 */
#include "framework/scenes/LUM_LoadingScreen.h"

#include <algorithm>

#include "framework/session/GameManager.h"
#include "framework/sound/LUM_SFXController.h"
#include "mediation/AdWeave.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Process.h"
#include "platform/engine/Time.h"
#include "platform/ui/Graphic.h"

namespace quillon::lumen {

namespace {

constexpr float kFollowUntil = 0.8f;    // the bar follows the load's progress up to here
constexpr float kActivateFrom = 0.98f;  // then runs to full; near full, the switch starts
constexpr float kHeldProgress = 0.9f;   // a held background load stops here
constexpr double kSecondsBeforeSwitch = 1;

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

}  // namespace

void LUM_LoadingScreen::Start() {
    InitializeController();
    StartRoutine(StartLevelLoad());
    InitializeAds();
}

void LUM_LoadingScreen::InitializeController() {
    SetActive(LoadingBar, false);
    SetActive(LoadingIcon, false);
    SetFill(0);
    SetActive(LoadingType == LoadingTypes::Icon ? LoadingIcon : LoadingBar, true);
}

void LUM_LoadingScreen::InitializeAds() {
    adweave::AdWeave::Instance()->ShowAd(adweave::AdType::MediumRectangle,
                                         shared::PlacementNames::MediumRectangle);
}

engine::Routine LUM_LoadingScreen::StartLevelLoad() {
    co_await engine::WaitForSeconds{DelayTime};
    // Read after the delay, so a target set during the wait still counts.
    const std::string next(engine::ToString(GameManager::Instance().NextSceneToLoad));
    Async = engine::Process::Current().Scenes().LoadSceneAsync(next);
    if (!Async) {
        co_return;  // the scene manager logged the unknown scene
    }
    // Without this hold the scene could switch as soon as it is loaded, before the bar has run to
    // full.
    Async->allowSceneActivation = false;
    co_await Async;
}

void LUM_LoadingScreen::Update() {
    if (!Async || Async->isDone()) {
        return;
    }
    const float dt = static_cast<float>(engine::Time::deltaTime());
    if (fill_ < kFollowUntil) {
        // Closes a share of the gap equal to the frame time: fill 0.5, progress 0.9 and dt 0.1
        // give 0.54. Held progress of 0.9 lies above kFollowUntil, so the fill can still reach the
        // next branch.
        SetFill(fill_ + (Async->progress() - fill_) * std::clamp(dt, 0.0f, 1.0f));
    } else if (fill_ != 1.0f) {
        // Five times as fast, toward 1: from 0.8 with dt 0.1 the fill becomes 0.9.
        SetFill(fill_ + (1 - fill_) * std::clamp(5 * dt, 0.0f, 1.0f));
        if (fill_ >= kActivateFrom && Async->progress() >= kHeldProgress && !LevelLoadComplete) {
            // Latched because the condition can hold for several frames, and each would otherwise
            // start another ActivateLevel.
            LevelLoadComplete = true;
            StartRoutine(ActivateLevel());
        }
    }
}

void LUM_LoadingScreen::SetFill(float fill) {
    fill_ = std::clamp(fill, 0.0f, 1.0f);
    if (LoadingBarFill) {
        LoadingBarFill->SetFillAmount(fill_);
    }
}

engine::Routine LUM_LoadingScreen::ActivateLevel() {
    GameManager& session = GameManager::Instance();
    if (session.NextSceneToLoad == Scenes::GamePlay && session.IsSFXControllerAvailable()) {
        LUM_SFXController::Instance()->CrossFadeMusicLoop(SoundType::GamePlayMusic);
    }
    adweave::AdWeave::Instance()->HideAd(adweave::AdType::MediumRectangle);
    co_await engine::WaitForSeconds{kSecondsBeforeSwitch};
    Async->allowSceneActivation = true;
}

}  // namespace quillon::lumen
