/*
 * Counts down play time each frame and shows an interstitial when the count reaches zero. Start
 * reads the interval, Update either restores it or counts on, and checkAdCounter drives the popup
 * and calls ShowAd. From then on isAdShowing stops the count until the ad closes or is reported as
 * not shown; both answers meet in ResumeCounting, which begins the next interval.
 */
#include "mediation/AdIntervalManager.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "mediation/AW_RemoteConfig.h"
#include "mediation/AdWeave.h"
#include "mediation/AdWeaveEvents.h"
#include "mediation/MediationTimings.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace quillon::adweave {

namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

}  // namespace

AdIntervalManager& AdIntervalManager::Create(engine::GameObject& host,
                                             std::function<bool()> playInterrupted) {
    engine::GameObject& popup = host.CreateChild("AdPopup");
    popup.AddComponent<engine::RectTransform>().anchoredPosition = {0.0f, 200.0f};
    popup.AddComponent<engine::Image>().color = engine::Color::Black();
    engine::GameObject& label = popup.CreateChild("AdTimerText");
    label.AddComponent<engine::RectTransform>();
    auto& manager = host.AddComponent<AdIntervalManager>();
    manager.playInterrupted_ = std::move(playInterrupted);
    manager.adPopup = popup;
    manager.adTimerText = label.AddComponent<engine::Text>();
    // The popup is hidden until checkAdCounter finds the count inside the last seconds.
    popup.SetActive(false);
    return manager;
}

float AdIntervalManager::RemoteInterval() {
    const int32_t interval = AW_RemoteConfig::CurrentData().GameplayAdInterval;
    // A remote value of 45 gives 45.0f; 0 or a negative value gives the default, since it would
    // otherwise make an ad due at once.
    return interval > 0 ? static_cast<float>(interval) : timings::kDefaultGameplayAdInterval;
}

void AdIntervalManager::Start() {
    tempTimeInterval = RemoteInterval();
    defaultimeinterval = tempTimeInterval;
    engine::LogInfo(fmt::format("tempTimeInterval{0}", tempTimeInterval));
}

void AdIntervalManager::Update() {
    // An interruption restores the full interval instead of freezing the count: with 60 set and 10
    // left, a pause means 60 seconds again. An empty playInterrupted_ counts as no interruption,
    // and the check also avoids calling an empty function.
    if (isAdShowing || isTesting || (playInterrupted_ && playInterrupted_())) {
        tempTimeInterval = defaultimeinterval;
        return;
    }
    checkAdCounter();
}

void AdIntervalManager::checkAdCounter() {
    tempTimeInterval -= static_cast<float>(engine::Time::deltaTime());
    if (adTimerText) {
        // Rounding up makes 2.3 seconds read as 3 and keeps 0 off the label until the time has run
        // out.
        adTimerText->text = std::to_string(static_cast<int>(std::ceil(tempTimeInterval)));
    }
    SetActive(adPopup, tempTimeInterval <= timings::kAdPopupSeconds);
    if (tempTimeInterval <= 0) {
        SetActive(adPopup, false);
        tempTimeInterval = 0;
        if (AdWeave::Instance()->IsAdAvailableAt(AdType::Interstitial,
                                                 shared::PlacementNames::GameplayInterval)) {
            ShowAd();
        } else {
            tempTimeInterval = RemoteInterval();  // nothing to show: count the next interval
        }
    }
}

void AdIntervalManager::ShowAd() {
    // Set before the show call, so an answer that arrives during that call can clear it and is not
    // overwritten afterwards.
    isAdShowing = true;
    engine::LogInfo("Showing ad now.");
    // Subscribed before the show is requested, so the close event cannot be missed.
    AdWeaveEvents::OnInterstitialAdCloseEvent().Subscribe(this, &AdIntervalManager::OnAdClosed);
    // The callback may run after this component is gone, so it holds a Ref and tests it instead of
    // using this.
    engine::Ref<AdIntervalManager> self(this);
    AdWeave::Instance()->ShowAd(AdType::Interstitial, shared::PlacementNames::GameplayInterval,
                                [self] {
                                    if (self) {
                                        self->OnAdNotShown();
                                    }
                                });
}

void AdIntervalManager::OnAdClosed(const AdMessage&) {
    ResumeCounting("Ad closed, resuming timer.");
}

void AdIntervalManager::OnAdNotShown() {
    ResumeCounting("Ad not shown, resuming timer.");
}

void AdIntervalManager::ResumeCounting(const char* reason) {
    isAdShowing = false;
    engine::LogInfo(reason);
    // Removing the subscription here keeps one handler per show, because ShowAd adds it again.
    AdWeaveEvents::OnInterstitialAdCloseEvent().Unsubscribe(this, &AdIntervalManager::OnAdClosed);
    // Read afresh, so a changed remote interval applies from the next count.
    tempTimeInterval = RemoteInterval();
}

void AdIntervalManager::OnDestroy() {
    AdWeaveEvents::OnInterstitialAdCloseEvent().Unsubscribe(this, &AdIntervalManager::OnAdClosed);
}

}  // namespace quillon::adweave
