/*
 * Runs a sandbox banner from load to display and keeps the process-wide list the window draws
 * from. Load puts the view on the list and schedules the scripted answer; success raises OnLoaded
 * and may go straight on to Display. Timer callbacks hold weak pointers and check destroyed_, so a
 * pending answer neither keeps a view alive nor reaches a destroyed one.
 */
#include "platform/sdk/BannerView.h"

#include <utility>

#include "platform/engine/Process.h"
#include "platform/sdk/LevelPlaySdk.h"
#include "platform/sdk/SandboxAds.h"
#include "platform/sdk/SdkTimer.h"

namespace engine::sdk {

namespace {

struct BannerSlot {
    std::vector<std::weak_ptr<BannerView>> views;
};

}  // namespace

BannerView::BannerView(SdkNetwork network, std::string unit, AdSize size, std::string position,
                       bool displayOnLoad)
    : network_(network),
      unit_(std::move(unit)),
      size_(size),
      position_(std::move(position)),
      displayOnLoad_(displayOnLoad) {}

void BannerView::Load() {
    if (destroyed_) {
        return;
    }
    auto& views = Process::Current().State<BannerSlot>().views;
    // Dropping this view before adding it again keeps it listed once. With A and B listed, a
    // second load of A gives B, A.
    std::erase_if(views, [this](const auto& weak) {
        const auto view = weak.lock();
        return !view || view.get() == this;
    });
    views.push_back(weak_from_this());
    const AdsSandbox& config = AdsConfig();
    const UnitScript script = ScriptOf(
        network_ == SdkNetwork::AdMob ? config.admob.units : config.levelplay.units, unit_);
    // A silent view stays listed although no answer will come.
    if (script.answer == SandboxAnswer::Silent) {
        return;
    }
    const std::weak_ptr<BannerView> weak = weak_from_this();
    After(script.latency, [weak, script] {
        const auto view = weak.lock();
        if (!view || view->destroyed_) {
            return;
        }
        // Silent has already returned, so every other answer except Succeed ends here as a
        // failure.
        if (script.answer != SandboxAnswer::Succeed) {
            view->OnLoadFailed.Raise(script.error, script.errorCode);
            return;
        }
        view->loaded_ = true;
        view->OnLoaded.Raise();
        if (view->displayOnLoad_) {
            view->Display();
        }
    });
}

void BannerView::Show() {
    if (!destroyed_ && loaded_) {
        Display();
    }
}

void BannerView::Display() {
    visible_ = true;
    OnDisplayed.Raise();
    if (network_ == SdkNetwork::LevelPlay) {
        LevelPlaySdk::ReportImpression(unit_, "banner");
    }
    const std::weak_ptr<BannerView> weak = weak_from_this();
    // The paid event goes through the timer, so the view may be gone or destroyed by then and both
    // are checked again.
    After(0, [weak] {
        if (const auto view = weak.lock(); view && !view->destroyed_) {
            view->OnPaid.Raise();
        }
    });
}

void BannerView::Hide() {
    visible_ = false;
}

void BannerView::Destroy() {
    destroyed_ = true;
    visible_ = false;
}

// Hidden and still loading views are included, so a caller that draws must check IsVisible.
std::vector<std::shared_ptr<BannerView>> LiveBanners() {
    std::vector<std::shared_ptr<BannerView>> live;
    for (const auto& weak : Process::Current().State<BannerSlot>().views) {
        if (auto view = weak.lock(); view && !view->IsDestroyed()) {
            live.push_back(std::move(view));
        }
    }
    return live;
}

}  // namespace engine::sdk
