#pragma once

#include <functional>

#include "mediation/AdCallbacks.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace quillon::adweave {

// Shows an interstitial at the GameplayInterval placement after every interval of play, with a
// countdown popup over the last three seconds. Lives in the gameplay scene.
class AdIntervalManager : public engine::Component {
public:
    engine::Ref<engine::GameObject> adPopup;
    engine::Ref<engine::Text> adTimerText;
    bool isTesting = false;
    float tempTimeInterval = 0;
    float defaultimeinterval = 0;
    bool isAdShowing = false;

    // Adds the component to `host` with its popup built under it. `playInterrupted` tells whether
    // the game is paused or its level has ended (the session knows; the mediation does not).
    static AdIntervalManager& Create(engine::GameObject& host,
                                     std::function<bool()> playInterrupted);

    void checkAdCounter();
    void ShowAd();
    void OnAdClosed(const AdMessage& message);

    // The remote-config interval; timings::kDefaultGameplayAdInterval when it is not positive.
    static float RemoteInterval();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ResumeCounting(const char* reason);

    std::function<bool()> playInterrupted_;
    void OnAdNotShown();
};

}  // namespace quillon::adweave
