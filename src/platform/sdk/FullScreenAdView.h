#pragma once

#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine::sdk {

// A sandbox full-screen ad on screen: the object "SandboxAd" on a canvas above every screen,
// with the ad's label ("SandboxAd/Label", a button: clicking it clicks the ad) and
// "SandboxAd/CloseButton". While it is up the game's updates are suspended, as on a phone.
class FullScreenAdView : public Component {
public:
    static constexpr int kSortingOrder = 5000;

    // Opens the view; `onClick` runs on a click of the ad, `onClose` once, when the view closes.
    static Ref<FullScreenAdView> Open(const std::string& label, std::function<void()> onClick,
                                      std::function<void()> onClose);
    // Closes the view at once (idempotent).
    void Close();

protected:
    void OnDestroy() override;

private:
    std::function<void()> onClick_;
    std::function<void()> onClose_;
};

}  // namespace engine::sdk
