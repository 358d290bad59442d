/*
 * Runs banners, medium rectangles, interstitials and rewarded videos on the LevelPlay SDK.
 * Initialize picks the ids and waits for the SDK's answer; RequestAd creates a fresh ad object,
 * and the handlers from WatchLoad move its slot from Loading to Loaded or Failed; ShowAd presents
 * only what IsAdAvailable accepts. Each supported ad type has one slot with the ad, its state and
 * its event subscriptions, and DestroyAd releases that slot before a new load. The primary and the
 * secondary network share this code, and network_ chooses which ad units an instance uses.
 */
#include "networks/AW_LevelPlay.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "mediation/AWLog.h"
#include "mediation/AWSettings.h"
#include "mediation/AdWeave.h"
#include "platform/engine/Process.h"
#include "platform/sdk/LevelPlaySdk.h"

namespace quillon::adweave {

namespace {

using adapter::Answer;
using adapter::AnswerAlreadyInitialized;
using adapter::Report;
using adapter::Say;
using engine::ToString;
using engine::sdk::LevelPlaySdk;

// The switch has no default, so a setting outside the enumerators falls through to the warning and
// gives top.
std::string BannerPosition() {
    switch (AWSettings::BannerPosition()) {
        case BannerPositions::BOTTOM:
            return "bottom";
        case BannerPositions::TOP:
            return "top";
    }
    awlog::Warning("IronSource Banner Position not set. Defaulting to TopCenter.");
    return "top";
}

std::string MrecPosition() {
    switch (AWSettings::MRECPosition()) {
        case MRECPositions::TOP:
            return "top";
        case MRECPositions::BOTTOM:
            return "bottom";
        case MRECPositions::TOPLEFT:
            return "top-left";
        case MRECPositions::TOPRIGHT:
            return "top-right";
        case MRECPositions::BOTTOMLEFT:
            return "bottom-left";
        case MRECPositions::BOTTOMRIGHT:
            return "bottom-right";
        case MRECPositions::CENTER:
            return "center";
    }
    awlog::Warning("IronSource MREC Position not set. Defaulting to TopCenter.");
    return "top";
}

// Impression records go to the mediation's revenue hook. The SDK's feed is process-wide: the
// first instance that starts subscribes for both, so each record arrives once.
void ForwardImpressionsOnce() {
    struct ImpressionFeed {
        engine::Subscription subscription;
    };
    engine::Subscription& feed = engine::Process::Current().State<ImpressionFeed>().subscription;
    if (!feed.Active()) {
        feed = LevelPlaySdk::OnImpressionData().Connect(
            [](const engine::sdk::ImpressionData& impressionData) {
                // Looked up for each record and not captured, so the feed holds no pointer to the
                // mediation object; a record that arrives while none exists is dropped.
                if (AdWeave* adWeave = AdWeave::Existing()) {
                    adWeave->LevelPlayImpressionDataEvent(impressionData);
                }
            });
    }
}

// Must name the same types as ViewOf, because ShowAd passes them to ShowView, which uses the
// ViewOf result without a null check.
bool IsView(AdType adType) {
    return adType == AdType::Banner || adType == AdType::MediumRectangle;
}

}  // namespace

const std::vector<AdType>& AW_LevelPlay::SupportedAdTypes() const {
    static const std::vector<AdType> types{AdType::Banner, AdType::MediumRectangle,
                                           AdType::Interstitial, AdType::RewardedVideo};
    return types;
}

void AW_LevelPlay::Initialize(int32_t priority, InitializeCallback onComplete) {
    if (_isInitialized) {
        AnswerAlreadyInitialized(*this, onComplete);
        return;
    }
    const bool testMode = AWSettings::TestMode();
    levelPlayIDs_ = (testMode ? AWSettings::GetLevelPlayTestIds() : AWSettings::GetLevelPlayIDs())
                        .value_or(LevelPlayIDs{});
    if (testMode) {
        LevelPlaySdk::ValidateIntegration();
        if (AWSettings::TestSuite()) {
            LevelPlaySdk::SetMetaData("is_test_suite", "enable");
        }
    }
    // Subscribed once per start-up and dropped when it answered: this instance completes
    // exactly once, and another instance's announcement never completes it twice.
    pendingInit_ = onComplete ? std::move(onComplete) : [](bool, const AdMessage&) {};
    // Drops handlers left from a start that has not been answered, so one SDK answer does not run
    // two of them.
    initSubscriptions_.clear();
    initSubscriptions_.push_back(LevelPlaySdk::OnInitSucceeded().Connect(
        [this, priority](const std::string&) { OnInitSucceeded(priority); }));
    initSubscriptions_.push_back(LevelPlaySdk::OnInitFailed().Connect(
        [this, priority](const std::string& error, int32_t code) {
            OnInitFailed(priority, error, code);
        }));
    // Called last, so an answer given during Init already finds its handlers.
    LevelPlaySdk::Init(levelPlayIDs_.AppKey);
}

void AW_LevelPlay::OnInitSucceeded(int32_t priority) {
    // An empty pendingInit_ means that no start is waiting. Initialize stores a callback that does
    // nothing in place of an empty one, so a start without a callback still gets past this test.
    if (_isInitialized || !pendingInit_) {
        return;
    }
    _isInitialized = true;
    InitializeCallback done = std::exchange(pendingInit_, {});
    // The handler now running belongs to one of these subscriptions. Moving them to a local keeps
    // them until this function returns, after done has been called.
    auto ended = std::move(initSubscriptions_);
    ForwardImpressionsOnce();
    if (AWSettings::TestMode() && AWSettings::TestSuite()) {
        LevelPlaySdk::LaunchTestSuite();
    }
    done(true, fmt::format("[{0}] Initialization successful using app key: {1}. Priority was "
                           "set to {2}",
                           ToString(network_), levelPlayIDs_.AppKey, priority));
}

void AW_LevelPlay::OnInitFailed(int32_t priority, const std::string& error, int32_t code) {
    if (!pendingInit_) {
        return;
    }
    _isInitialized = false;
    // The callback and the subscriptions are taken out of the members before done runs, so done
    // may call Initialize again: the new start fills the empty members, and the return ends only
    // the old subscriptions.
    InitializeCallback done = std::exchange(pendingInit_, {});
    auto ended = std::move(initSubscriptions_);
    done(false, fmt::format("[{0}] Initialization failed using app key: {1}. Priority was set "
                            "to {2} - {3} ({4})",
                            ToString(network_), levelPlayIDs_.AppKey, priority, error, code));
}

// An id depends on both the network and the type: LEVELPLAY_SECONDARY with Interstitial gives
// AdUnits_Secondary.InterstitialId. Another network or type gives an empty string, for which
// RequestAd refuses to load.
std::string AW_LevelPlay::AdUnitOf(AdType adType) const {
    const LevelPlayAdUnits* units = nullptr;
    if (network_ == shared::Networks::LEVELPLAY_PRIMARY) {
        units = &levelPlayIDs_.AdUnits_Primary;
    } else if (network_ == shared::Networks::LEVELPLAY_SECONDARY) {
        units = &levelPlayIDs_.AdUnits_Secondary;
    }
    if (units == nullptr) {
        return {};
    }
    switch (adType) {
        case AdType::Banner:
            return units->BannerId;
        case AdType::MediumRectangle:
            return units->MrecId;
        case AdType::Interstitial:
            return units->InterstitialId;
        case AdType::RewardedVideo:
            return units->RewardedId;
        default:
            return {};
    }
}

// A supported type has its slot in either ViewOf or FullScreenOf, and the other returns null; an
// unsupported type gets null from both.
AW_LevelPlay::ViewSlot* AW_LevelPlay::ViewOf(AdType adType) {
    return adType == AdType::Banner            ? &bannerAd_
           : adType == AdType::MediumRectangle ? &mrecAd_
                                               : nullptr;
}

AW_LevelPlay::AdSlot* AW_LevelPlay::FullScreenOf(AdType adType) {
    return adType == AdType::Interstitial    ? &interstitialAd_
           : adType == AdType::RewardedVideo ? &rewardedAd_
                                             : nullptr;
}

AdState* AW_LevelPlay::StateOf(AdType adType) {
    if (ViewSlot* view = ViewOf(adType)) {
        return &view->state;
    }
    AdSlot* slot = FullScreenOf(adType);
    return slot ? &slot->state : nullptr;
}

AdState AW_LevelPlay::GetAdState(AdType adType) const {
    // The cast lets this const method reuse StateOf; the state is only read through it.
    const AdState* state = const_cast<AW_LevelPlay*>(this)->StateOf(adType);
    return state ? *state : AdState::Unsupported;
}

void AW_LevelPlay::SetAdState(AdType adType, AdState state) {
    if (AdState* slot = StateOf(adType)) {
        *slot = state;
    }
}

// A view stays available while loaded, showing or hidden, so a banner on screen makes RequestAd
// refuse a second load. A full-screen ad counts only in Loaded and while the SDK also calls it
// ready; the stored state alone is not enough.
bool AW_LevelPlay::IsAdAvailable(AdType adType) const {
    auto* self = const_cast<AW_LevelPlay*>(this);
    if (const ViewSlot* view = self->ViewOf(adType)) {
        return view->ad && (view->state == AdState::Loaded || view->state == AdState::Showing ||
                            view->state == AdState::Hidden);
    }
    const AdSlot* slot = self->FullScreenOf(adType);
    return slot && slot->ad && slot->ad->IsReady() && slot->state == AdState::Loaded;
}

// Answers with a failure at the first test that applies, and only the last branch loads. An ad
// that is already available is answered with false too, so false does not mean that there is no ad
// to show.
void AW_LevelPlay::RequestAd(AdType adType, AdLoadCallback callbacks) {
    if (!Supports(*this, adType)) {
        Answer(callbacks, false,
               Say(*this, "[{0}] - [{1}] is not supported by this network.", adType));
    } else if (AdUnitOf(adType).empty()) {
        Answer(callbacks, false,
               Say(*this, "[{0}] - [{1}] cannot be loaded because ad unit id is empty.", adType));
    } else if (IsAdAvailable(adType)) {
        Answer(callbacks, false, Say(*this, "[{0}] - [{1}] already available", adType));
    } else if (GetAdState(adType) == AdState::Loading) {
        Answer(callbacks, false,
               Say(*this, "[{0}] - [{1}] load request already in queue.", adType));
    } else {
        // The order matters: DestroyAd leaves the state at Destroyed, so Loading is set after it,
        // and before Load, whose events set the next state. A retry after a failure runs through
        // Failed, Destroyed, Loading and then Loaded or Failed.
        DestroyAd(adType, {});
        SetAdState(adType, AdState::Loading);
        Load(adType, callbacks);
    }
}

void AW_LevelPlay::Load(AdType adType, const AdLoadCallback& callbacks) {
    const std::string unit = AdUnitOf(adType);
    using engine::sdk::AdSize;
    using engine::sdk::SdkNetwork;
    if (ViewSlot* view = ViewOf(adType)) {
        const bool banner = adType == AdType::Banner;
        view->ad = std::make_shared<engine::sdk::BannerView>(
            SdkNetwork::LevelPlay, unit, banner ? AdSize::Banner() : AdSize::MediumRectangle(),
            banner ? BannerPosition() : MrecPosition(), false);
        WatchLoad(adType, *view, callbacks);
        view->ad->Load();
        return;
    }
    // RequestAd lets only supported types through and the views have returned above, so this
    // pointer is not null.
    AdSlot& slot = *FullScreenOf(adType);
    slot.ad = std::make_shared<engine::sdk::AdObject>(SdkNetwork::LevelPlay, unit,
                                                      std::string(ToString(adType)),
                                                      adType == AdType::RewardedVideo);
    WatchLoad(adType, slot, callbacks);
    slot.ad->Load();
}

template <class SdkAd>
void AW_LevelPlay::WatchLoad(AdType adType, adapter::AdSlot<SdkAd>& slot,
                             const AdLoadCallback& callbacks) {
    const std::string unit = slot.ad->AdUnit();
    slot.subscriptions.push_back(slot.ad->OnLoaded.Connect([this, adType, callbacks] {
        SetAdState(adType, AdState::Loaded);
        // A banner is shown as soon as it loads. Loaded has to be set first, because ShowAd
        // refuses a banner still in Loading; the caller is answered only after the show. A medium
        // rectangle waits for its own ShowAd call.
        if (adType == AdType::Banner) {
            ShowAd(AdType::Banner, {});
        }
        Answer(callbacks, true, Say(*this, "[{0}] - [{1}] loaded successfully", adType));
    }));
    slot.subscriptions.push_back(slot.ad->OnLoadFailed.Connect(
        [this, adType, unit, callbacks](const std::string& error, int32_t code) {
            SetAdState(adType, AdState::Failed);
            Answer(callbacks, false,
                   fmt::format("[{0}] - [{1}] failed to load with ad unit [{2}] and error: {3} "
                               "({4})",
                               ToString(network_), ToString(adType), unit, error, code));
        }));
}

void AW_LevelPlay::ShowAd(AdType adType, AdInteractionCallback callbacks) {
    if (!IsAdAvailable(adType)) {
        Report(callbacks, AdEventType::AdFailedToShow,
               fmt::format("[{0}] {1} failed to show because it is in {2} state",
                           ToString(network_), ToString(adType), ToString(GetAdState(adType))));
        return;
    }
    if (IsView(adType) && GetAdState(adType) == AdState::Showing) {
        Report(callbacks, AdEventType::AdShown,
               Say(*this, "[{0}] {1} is already showing. No need to show again.", adType));
        return;
    }
    if (IsView(adType)) {
        ShowView(adType, callbacks);
    } else {
        ShowFullScreen(adType, callbacks);
    }
    // A full-screen ad in Showing no longer counts as available, so the next RequestAd replaces
    // it.
    SetAdState(adType, AdState::Showing);
}

void AW_LevelPlay::ShowView(AdType adType, const AdInteractionCallback& callbacks) {
    ViewSlot& view = *ViewOf(adType);
    auto once = std::make_shared<engine::Subscription>();
    *once = view.ad->OnDisplayed.Connect([this, adType, once] {
        SetAdState(adType, AdState::Showing);
        once->Reset();
    });
    view.subscriptions.push_back(std::move(*once));  // dropped with the ad if never displayed
    const std::string message = fmt::format("[{0}] {1} shown for ad unit: {2}", ToString(network_),
                                            ToString(adType), view.ad->AdUnit());
    // The order depends on the type: the caller hears of a banner before Show runs and of a medium
    // rectangle after it.
    if (adType == AdType::Banner) {
        Report(callbacks, AdEventType::AdShown, message);
        view.ad->Show();
    } else {
        view.ad->Show();
        Report(callbacks, AdEventType::AdShown, message);
    }
}

// Connects the caller's callbacks to the ad's events before showing it. The subscriptions join the
// load handlers in the slot, so they are kept with the ad and not with this call.
void AW_LevelPlay::ShowFullScreen(AdType adType, const AdInteractionCallback& callbacks) {
    AdSlot& slot = *FullScreenOf(adType);
    engine::sdk::AdObject& ad = *slot.ad;
    const std::string network(ToString(network_));
    const std::string type(ToString(adType));
    const std::string unit = ad.AdUnit();
    auto on = [&](engine::Event<>& event, AdEventType eventType, std::string_view format) {
        // Built now and captured by value, because the handler runs after the local strings are
        // gone.
        std::string message = fmt::format(fmt::runtime(format), network, type, unit);
        slot.subscriptions.push_back(event.Connect(
            [callbacks, eventType, message] { Report(callbacks, eventType, message); }));
    };
    // AdShown follows the SDK's impression event, not the call to Show.
    on(ad.OnImpression, AdEventType::AdShown, "[{0}] {1} with adunit ({2}) shown successfully");
    on(ad.OnClosed, AdEventType::AdClosed, "[{0}] {1} with adunit ({2}) closed.");
    if (adType == AdType::RewardedVideo) {
        on(ad.OnRewarded, AdEventType::AdRewarded, "[{0}] {1} with adunit ({2}) rewarded.");
    }
    // A failed presentation is reported, so the mediation does not wait for a close.
    slot.subscriptions.push_back(
        ad.OnFailedToShow.Connect([callbacks, network, type, unit](const std::string& error) {
            Report(callbacks, AdEventType::AdFailedToShow,
                   fmt::format("[{0}] {1} failed to show with error [{2}] for ad unit: {3}",
                               network, type, error, unit));
        }));
    ad.Show();
}

// A hidden view keeps its ad object and still counts as available, so ShowAd can bring it back
// without a new load.
void AW_LevelPlay::HideAd(AdType adType, AdInteractionCallback callbacks) {
    if (ViewSlot* view = ViewOf(adType)) {
        if (view->ad) {
            view->ad->Hide();
            Report(callbacks, AdEventType::AdHidden,
                   Say(*this, "[{0}] {1} hidden successfully", adType));
        }
    }
    SetAdState(adType, AdState::Hidden);
}

void AW_LevelPlay::DestroyAd(AdType adType, AdInteractionCallback callbacks) {
    ViewSlot* view = ViewOf(adType);
    AdSlot* slot = FullScreenOf(adType);
    // The result decides only whether AdDestroyed is reported; the state of a supported type
    // becomes Destroyed either way.
    const bool released = view ? view->Release() : slot && slot->Release();
    if (released) {
        Report(callbacks, AdEventType::AdDestroyed,
               Say(*this, "[{0}] {1} destroyed successfully", adType));
    }
    SetAdState(adType, AdState::Destroyed);
}

}  // namespace quillon::adweave
