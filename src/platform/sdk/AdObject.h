#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace engine::sdk {

class FullScreenAdView;

// Which sandbox section scripts an ad.
enum class SdkNetwork { AdMob, LevelPlay };

// One loadable ad of a sandbox SDK: full-screen (interstitial, rewarded, app-open) or a native
// overlay. Its load answers as the unit's script says, on the process clock; a destroyed ad
// raises nothing more. Create it with std::make_shared.
class AdObject : public std::enable_shared_from_this<AdObject> {
public:
    AdObject(SdkNetwork network, std::string unit, std::string label, bool rewarded);
    ~AdObject();
    AdObject(const AdObject&) = delete;
    AdObject& operator=(const AdObject&) = delete;

    Event<> OnLoaded;
    // Error text and code; an Empty script answers with an empty text and code 0.
    Event<const std::string&, int32_t> OnLoadFailed;
    Event<> OnImpression;
    Event<> OnPaid;
    Event<> OnClicked;
    Event<> OnRewarded;
    Event<> OnClosed;
    Event<const std::string&> OnFailedToShow;

    const std::string& AdUnit() const { return unit_; }
    void Load();
    // Loaded, never shown and not destroyed.
    bool IsReady() const { return loaded_ && !presented_ && !destroyed_; }
    // Presents the full-screen view; a rewarded ad rewards when it closes.
    void Show();
    // Renders a native overlay at a size in density-independent units.
    void Render(int32_t width, int32_t height);
    void Hide();
    void Destroy();
    bool IsVisible() const { return visible_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }

private:
    void Present();
    void OnViewClosed();
    std::weak_ptr<AdObject> Weak() { return weak_from_this(); }

    SdkNetwork network_;
    std::string unit_;
    std::string label_;
    bool rewarded_;
    bool loaded_ = false;
    bool presented_ = false;
    bool destroyed_ = false;
    bool visible_ = false;
    int32_t width_ = 0;
    int32_t height_ = 0;
    Ref<FullScreenAdView> view_;
};

// The native overlays of this process that are rendered and visible, for the window to draw.
std::vector<std::shared_ptr<AdObject>> LiveOverlays();

}  // namespace engine::sdk
