/*
 * Plays the life of an ad from sandbox scripts. Load answers after the unit's latency; Show opens
 * a full-screen view and schedules its impression, payment and closing; Render instead registers
 * the ad as an overlay for LiveOverlays to hand out. Delayed steps run through timers and, except
 * for Load's, hold the ad weakly. Destroy sets a flag that they and the view's callbacks test
 * before they start raising events.
 */
#include "platform/sdk/AdObject.h"

#include <utility>

#include "platform/engine/Process.h"
#include "platform/sdk/FullScreenAdView.h"
#include "platform/sdk/LevelPlaySdk.h"
#include "platform/sdk/SandboxAds.h"
#include "platform/sdk/SdkTimer.h"

namespace engine::sdk {

namespace {

// Kept in the process's state and held weakly, so being listed does not keep an ad alive.
struct OverlaySlot {
    std::vector<std::weak_ptr<AdObject>> overlays;
};

const std::vector<UnitScript>& UnitsOf(SdkNetwork network) {
    AdsSandbox& config = AdsConfig();
    return network == SdkNetwork::AdMob ? config.admob.units : config.levelplay.units;
}

const ShowScript& ShowOf(SdkNetwork network) {
    AdsSandbox& config = AdsConfig();
    return network == SdkNetwork::AdMob ? config.admob.show : config.levelplay.show;
}

// Runs `step` later on the ad while it is alive and not destroyed.
template <class Step>
void Later(const std::weak_ptr<AdObject>& weak, double seconds, Step step) {
    // The lock only proves that the ad still exists; steps that raise events test `destroyed_`
    // themselves.
    After(seconds, [weak, step] {
        if (const auto ad = weak.lock()) {
            step(*ad);
        }
    });
}

}  // namespace

AdObject::AdObject(SdkNetwork network, std::string unit, std::string label, bool rewarded)
    : network_(network), unit_(std::move(unit)), label_(std::move(label)), rewarded_(rewarded) {}

AdObject::~AdObject() {
    // No shared owner is left here, so the weak pointer in the view's close callback no longer
    // locks and no event is raised.
    if (view_) {
        view_->Close();
    }
}

void AdObject::Load() {
    // A copy, so the delayed answer uses the script as it stood when Load was called.
    const UnitScript script = ScriptOf(UnitsOf(network_), unit_);
    // A silent unit raises neither event, as if the network never answered.
    if (script.answer == SandboxAnswer::Silent) {
        return;
    }
    // The SDK holds the ad while it loads.
    After(script.latency, [self = shared_from_this(), script] {
        AdObject& ad = *self;
        // The captured pointer keeps the object alive even after Destroy, so the flag has to be
        // tested.
        if (ad.destroyed_) {
            return;
        }
        switch (script.answer) {
            case SandboxAnswer::Succeed:
                ad.loaded_ = true;
                ad.OnLoaded.Raise();
                break;
            case SandboxAnswer::Empty:
                ad.OnLoadFailed.Raise("", 0);
                break;
            default:
                ad.OnLoadFailed.Raise(script.error, script.errorCode);
                break;
        }
    });
}

void AdObject::Show() {
    if (destroyed_) {
        return;
    }
    const ShowScript show = ShowOf(network_);
    // Not being ready takes precedence over the scripted error; an empty result means the show
    // goes ahead.
    const std::string failure = !IsReady() ? "Ad is not ready to be shown." : show.showError;
    presented_ = true;
    if (!failure.empty()) {
        // The failure goes through the timer with no delay, like the impression of a successful
        // show.
        Later(Weak(), 0, [failure](AdObject& ad) {
            if (!ad.destroyed_) {
                ad.OnFailedToShow.Raise(failure);
            }
        });
        return;
    }
    Present();
}

void AdObject::Present() {
    const ShowScript show = ShowOf(network_);
    const std::weak_ptr<AdObject> weak = Weak();
    auto onClick = [weak] {
        if (const auto ad = weak.lock(); ad && !ad->destroyed_) {
            ad->OnClicked.Raise();
        }
    };
    auto onClose = [weak] {
        if (const auto ad = weak.lock()) {
            ad->OnViewClosed();
        }
    };
    view_ = FullScreenAdView::Open(label_, onClick, onClose);
    visible_ = true;
    Later(weak, 0, [](AdObject& ad) {
        if (!ad.destroyed_) {
            ad.OnImpression.Raise();
            if (ad.network_ == SdkNetwork::LevelPlay) {
                LevelPlaySdk::ReportImpression(ad.unit_, ad.label_);
            }
        }
    });
    // Not tied to the view: if `paidAfter` is longer than the view stays open, the payment event
    // comes after the close.
    Later(weak, show.paidAfter, [](AdObject& ad) {
        if (!ad.destroyed_) {
            ad.OnPaid.Raise();
        }
    });
    // Zero or less schedules no closing, so the view stays until something else closes it.
    if (show.closeAfter > 0) {
        Later(weak, show.closeAfter, [](AdObject& ad) {
            if (ad.view_) {
                ad.view_->Close();
            }
        });
    }
}

void AdObject::OnViewClosed() {
    // State is cleared before the events, so a handler that calls Destroy finds no view left to
    // close.
    view_ = nullptr;
    visible_ = false;
    if (destroyed_) {
        return;
    }
    if (rewarded_) {
        // The reward comes before the closing event, and closing the view is all it takes to earn
        // it.
        OnRewarded.Raise();
    }
    OnClosed.Raise();
}

void AdObject::Render(int32_t width, int32_t height) {
    if (destroyed_) {
        return;
    }
    width_ = width;
    height_ = height;
    auto& overlays = Process::Current().State<OverlaySlot>().overlays;
    // Entries of ads that no longer exist are dropped here, on the next Render of any overlay.
    std::erase_if(overlays, [](const auto& weak) { return weak.expired(); });
    overlays.push_back(weak_from_this());
    visible_ = true;
    presented_ = true;
    Later(Weak(), 0, [](AdObject& ad) {
        if (!ad.destroyed_) {
            ad.OnImpression.Raise();
            ad.OnPaid.Raise();
        }
    });
}

void AdObject::Hide() {
    // Only the flag changes: the ad stays registered and its pending events still fire.
    visible_ = false;
}

void AdObject::Destroy() {
    // Set before the view closes, so a close callback ends in OnViewClosed without a reward or
    // closing event.
    destroyed_ = true;
    visible_ = false;
    // `view_` is emptied before Close, so code called back from it sees no view.
    if (auto view = std::exchange(view_, nullptr)) {
        view->Close();
    }
}

}  // namespace engine::sdk

namespace engine::sdk {

// The shared pointers keep the overlays alive for as long as the caller holds the list.
std::vector<std::shared_ptr<AdObject>> LiveOverlays() {
    std::vector<std::shared_ptr<AdObject>> live;
    for (const auto& weak : Process::Current().State<OverlaySlot>().overlays) {
        if (auto overlay = weak.lock(); overlay && overlay->IsVisible()) {
            live.push_back(std::move(overlay));
        }
    }
    return live;
}

}  // namespace engine::sdk
