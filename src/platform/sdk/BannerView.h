#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/sdk/AdObject.h"

namespace engine::sdk {

// Sizes in density-independent units.
struct AdSize {
    int32_t width = 0;
    int32_t height = 0;

    static constexpr AdSize Banner() { return {320, 50}; }
    static constexpr AdSize MediumRectangle() { return {300, 250}; }
};

// A sandbox banner or medium-rectangle view at a named screen position ("top", "bottom-left",
// …). Its load answers as the unit's script says; a destroyed view raises nothing more. Create
// it with std::make_shared; every live view is listed by LiveBanners for the window to draw.
class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    BannerView(SdkNetwork network, std::string unit, AdSize size, std::string position,
               bool displayOnLoad);

    Event<> OnLoaded;
    Event<const std::string&, int32_t> OnLoadFailed;
    Event<> OnDisplayed;
    Event<> OnPaid;

    const std::string& AdUnit() const { return unit_; }
    AdSize Size() const { return size_; }
    const std::string& Position() const { return position_; }
    bool IsLoaded() const { return loaded_; }
    bool IsVisible() const { return visible_ && !destroyed_; }
    bool IsDestroyed() const { return destroyed_; }

    void Load();
    void Show();
    void Hide();
    void Destroy();

private:
    void Display();

    SdkNetwork network_;
    std::string unit_;
    AdSize size_;
    std::string position_;
    bool displayOnLoad_;
    bool loaded_ = false;
    bool visible_ = false;
    bool destroyed_ = false;
};

// The banner views of this process that are neither destroyed nor gone.
std::vector<std::shared_ptr<BannerView>> LiveBanners();

}  // namespace engine::sdk
