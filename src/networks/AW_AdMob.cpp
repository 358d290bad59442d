/*
 * Serves AdMob ads through the mediation contract. Initialize picks the ad unit identifiers and
 * starts the SDK, RequestAd loads an ad into the slot of its format, and ShowAd presents it and
 * turns SDK events into the caller's callbacks. Interstitial, rewarded, app-open and native
 * overlay ads must be loaded first, while the medium rectangle is a view that its own show creates
 * and loads. Each slot keeps an ad, its state and its event subscriptions together, and the state
 * helps decide whether a load or show may go ahead.
 */
#include "networks/AW_AdMob.h"

#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "mediation/AWLog.h"
#include "mediation/AWSettings.h"
#include "platform/engine/Process.h"
#include "platform/sdk/MobileAds.h"
#include "platform/sdk/SandboxAds.h"

namespace quillon::adweave {

namespace {

using adapter::Answer;
using adapter::AnswerAlreadyInitialized;
using adapter::Report;
using adapter::Say;
using engine::ToString;

constexpr double kReferenceDpi = 160;

double Now() {
    return engine::Process::Current().TimeNow().unscaledTime;
}

// The SDK's positions in the order of MRECPositions 1..7.
constexpr const char* kPositions[] = {"top",         "bottom",       "top-left", "top-right",
                                      "bottom-left", "bottom-right", "center"};

// The setting counts from 1 and the table from 0, so 1 gives "top" and 7 gives "center"; anything
// outside that range logs a warning and gives "bottom". It is read when the view is created, so a
// changed setting takes hold with the next new view.
std::string MrecPosition() {
    const auto value = static_cast<int32_t>(AWSettings::MRECPosition());
    if (value >= 1 && value <= 7) {
        return kPositions[value - 1];
    }
    awlog::Warning("[ADMOB] MREC Position not set. Defaulting to Bottom.");
    return "bottom";
}

// Density-independent units of a pixel length, halves to the even neighbour.
int32_t ToDips(double pixels, double dpi) {
    // At 420 dpi, 1080 pixels are 1080 * 160 / 420 = 411.4 units, so 411. At 320 dpi, 5 pixels are
    // 2.5 units and become 2, while 7 pixels are 3.5 and become 4, under the default rounding
    // mode.
    return static_cast<int32_t>(std::nearbyint(pixels * kReferenceDpi / dpi));
}

bool IsRewarded(AdType adType) {
    return adType == AdType::RewardedVideo || adType == AdType::RewardedInterstitial;
}

}  // namespace

AW_AdMob::AW_AdMob() = default;

// Banner and MediumRectangle are left out, so RequestAd refuses them. A format added here needs a
// case in FullScreenSlot as well, since RequestAd relies on every listed format having a slot.
const std::vector<AdType>& AW_AdMob::SupportedAdTypes() const {
    static const std::vector<AdType> types{AdType::Interstitial, AdType::RewardedVideo,
                                           AdType::AppOpen, AdType::NativeOverlay,
                                           AdType::RewardedInterstitial};
    return types;
}

// A failed start leaves _isInitialized false, so a later call runs the whole start again. A
// running adapter only answers and leaves its identifiers and SDK settings as they are.
void AW_AdMob::Initialize(int32_t priority, InitializeCallback onComplete) {
    if (_isInitialized) {
        AnswerAlreadyInitialized(*this, onComplete);
        return;
    }
    const auto ids =
        AWSettings::TestMode() ? AWSettings::GetAdMobTestIds() : AWSettings::GetAdMobIds();
    adMobIDs_ = ids.value_or(AdMobIDs{});  // a platform without identifiers loads nothing
    engine::sdk::MobileAds::SetPauseOnFullScreenAd(true);
    engine::sdk::MobileAds::SetMainThreadEvents(true);
    engine::sdk::MobileAds::SetChildDirected(AWSettings::IsChildDirected());
    // The callback gets a weak copy, which does not keep life_ alive; once life_ is gone the
    // answer is dropped before the adapter is touched. RequestAd guards its load in the same way.
    std::weak_ptr<int> life = life_;
    engine::sdk::MobileAds::Initialize([this, life, priority,
                                        onComplete](const std::optional<std::string>& status) {
        if (life.expired()) {
            return;
        }
        // A present status means success, whatever its text. The flag is set before onComplete
        // runs, so a handler that calls back into the adapter sees the new value.
        _isInitialized = status.has_value();
        if (!onComplete) {
            return;
        }
        const auto format = _isInitialized
                                ? "[{0}] Initialization successful. Priority was set to {1}"
                                : "[{0}] Initialization failed: Priority was set to {1}";
        onComplete(_isInitialized, fmt::format(fmt::runtime(format), ToString(network_), priority));
    });
}

AW_AdMob::AdSlot* AW_AdMob::FullScreenSlot(AdType adType) {
    return const_cast<AdSlot*>(std::as_const(*this).FullScreenSlot(adType));
}

// NativeOverlay has its slot here too, although it is not full screen. Banner and MediumRectangle
// give nullptr because they live in view slots, which StateOf and DestroyAd handle separately.
const AW_AdMob::AdSlot* AW_AdMob::FullScreenSlot(AdType adType) const {
    switch (adType) {
        case AdType::Interstitial:
            return &interstitialAd_;
        case AdType::RewardedVideo:
            return &rewardedAd_;
        case AdType::AppOpen:
            return &appOpenAd_;
        case AdType::RewardedInterstitial:
            return &rewardedInterstitialAd_;
        case AdType::NativeOverlay:
            return &nativeAd_;
        default:
            return nullptr;
    }
}

AdState* AW_AdMob::StateOf(AdType adType) {
    if (adType == AdType::Banner) {
        return &bannerAd_.state;
    }
    if (adType == AdType::MediumRectangle) {
        return &mrecAd_.state;
    }
    AdSlot* slot = FullScreenSlot(adType);
    return slot ? &slot->state : nullptr;
}

// An empty result means there is no unit to load from, either because the format is unknown or
// because its identifier was left empty; HasAdUnit tests for just that.
std::string AW_AdMob::AdUnitOf(AdType adType) const {
    const AdMobAdUnits& units = adMobIDs_.AdUnits;
    switch (adType) {
        case AdType::Banner:
            return units.BannerId;
        case AdType::Interstitial:
            return units.InterstitialId;
        case AdType::RewardedVideo:
            return units.RewardedId;
        case AdType::AppOpen:
            return units.AppOpenId;
        case AdType::MediumRectangle:
            return units.MrecId;
        case AdType::NativeOverlay:
            return units.NativeOverlayId;
        case AdType::RewardedInterstitial:
            return units.RewardedInterstitialId;
        default:
            return {};
    }
}

bool AW_AdMob::HasAdUnit(AdType adType) const {
    return !AdUnitOf(adType).empty();
}

AdState AW_AdMob::GetAdState(AdType adType) const {
    if (const AdState* state = const_cast<AW_AdMob*>(this)->StateOf(adType)) {
        return *state;
    }
    awlog::Info(Say(*this, "[{0}] GetAdState not supported for ad type: {1}", adType));
    return AdState::Unsupported;
}

void AW_AdMob::SetAdState(AdType adType, AdState state) {
    if (AdState* slot = StateOf(adType)) {
        *slot = state;
        return;
    }
    awlog::Info(Say(*this, "[{0}] SetAdState not supported for ad type: {1}", adType));
}

void AW_AdMob::RequestAd(AdType adType, AdLoadCallback callbacks) {
    if (!Supports(*this, adType)) {
        Answer(callbacks, false,
               Say(*this, "[{0}] - [{1}] is not supported by this network.", adType));
        return;
    }
    // This refusal and the next one hold the word "already", by which the caller tells an ad in
    // hand or on its way from a real failure. An expired app-open ad does not count as available,
    // so it passes here and is replaced.
    if (IsAdAvailable(adType)) {
        Answer(callbacks, false, Say(*this, "[{0}] - [{1}] already available", adType));
        return;
    }
    AdSlot& slot = *FullScreenSlot(adType);
    if (slot.state == AdState::Loading) {
        Answer(callbacks, false,
               Say(*this, "[{0}] - [{1}] load request already in queue.", adType));
        return;
    }
    // DestroyAd ends by writing Destroyed, so Loading must be set after it. It must also be set
    // before Load, because an answer given inside that call would otherwise have its state
    // overwritten.
    DestroyAd(adType, {});
    slot.state = AdState::Loading;
    awlog::Info(Say(*this, "[{0}] Requesting {1}", adType));
    std::string unit = AdUnitOf(adType);
    std::weak_ptr<int> life = life_;
    engine::sdk::MobileAds::Load(
        unit, std::string(ToString(adType)), IsRewarded(adType),
        [this, life, adType, unit, callbacks](std::shared_ptr<engine::sdk::AdObject> ad,
                                              const std::optional<std::string>& error) {
            if (!life.expired()) {
                OnLoaded(adType, unit, callbacks, std::move(ad), error);
            }
        });
}

// Gives one Answer on each path, after the slot is settled, so a handler may show the ad or ask
// for another from inside it. A Failed slot is not Loading, so the next RequestAd goes through.
void AW_AdMob::OnLoaded(AdType adType, std::string unit, const AdLoadCallback& callbacks,
                        std::shared_ptr<engine::sdk::AdObject> ad,
                        const std::optional<std::string>& error) {
    AdSlot& slot = *FullScreenSlot(adType);
    if (error) {
        slot.state = AdState::Failed;
        Answer(callbacks, false,
               fmt::format("[{0}] Failed to load {1} with error [{2}] for ad unit [{3}]",
                           ToString(network_), ToString(adType), *error, unit));
        return;
    }
    // Neither an error nor an ad counts as a failure too; otherwise an empty slot would be marked
    // Loaded.
    if (!ad) {
        slot.state = AdState::Failed;
        Answer(callbacks, false,
               fmt::format("[{0}] Failed to load {1} with no error message for ad unit [{2}]",
                           ToString(network_), ToString(adType), unit));
        return;
    }
    slot.Release();
    slot.ad = std::move(ad);
    if (adType == AdType::AppOpen) {
        appOpenExpireTime_ = Now() + APPOPEN_TIMEOUT;
    }
    slot.state = AdState::Loaded;
    Answer(callbacks, true,
           fmt::format("[{0}] {1} loaded successfully for ad unit [{2}]", ToString(network_),
                       ToString(adType), unit));
}

// The state alone is not enough: SetAdState lets a caller write any state, so the ad object must
// exist as well. ShowFullScreen and ShowNativeOverlay rely on this when they dereference the ad. A
// hidden medium rectangle still counts, since it can be shown again without a load.
bool AW_AdMob::IsAdAvailable(AdType adType) const {
    switch (adType) {
        case AdType::Banner:
            return bannerAd_.ad && bannerAd_.state == AdState::Loaded;
        case AdType::MediumRectangle:
            return mrecAd_.ad &&
                   (mrecAd_.state == AdState::Loaded || mrecAd_.state == AdState::Showing ||
                    mrecAd_.state == AdState::Hidden);
        case AdType::NativeOverlay:
            return nativeAd_.ad && nativeAd_.state == AdState::Loaded;
        case AdType::Interstitial:
        case AdType::RewardedVideo:
        case AdType::RewardedInterstitial:
        case AdType::AppOpen: {
            const AdSlot& slot = *FullScreenSlot(adType);
            const bool ready = slot.ad && slot.state == AdState::Loaded && slot.ad->IsReady();
            // An app-open ad stops being available at the moment its expiry time is reached,
            // though its state stays Loaded.
            return ready && (adType != AdType::AppOpen || Now() < appOpenExpireTime_);
        }
        default:
            return false;
    }
}

// A medium rectangle passes without an available ad, because its show creates and loads the view.
// Other formats are refused with their present state in the message; for an expired app-open ad
// that state still reads Loaded.
void AW_AdMob::ShowAd(AdType adType, AdInteractionCallback callbacks) {
    if (!IsAdAvailable(adType) && adType != AdType::MediumRectangle) {
        const AdState* state = StateOf(adType);
        Report(
            callbacks, AdEventType::AdFailedToShow,
            fmt::format("[{0}] {1} failed to show because it is in {2} state", ToString(network_),
                        ToString(adType), ToString(state ? *state : AdState::Unsupported)));
        return;
    }
    if (adType == AdType::MediumRectangle && mrecAd_.state == AdState::Showing) {
        Report(callbacks, AdEventType::AdShown,
               Say(*this, "[{0}] {1} is already showing. No need to show again.", adType));
        return;
    }
    if (adType == AdType::MediumRectangle) {
        ShowMediumRectangle(callbacks);
    } else if (adType == AdType::NativeOverlay) {
        ShowNativeOverlay(callbacks);
    } else {
        ShowFullScreen(adType, callbacks);
    }
    SetAdState(adType, AdState::Showing);
}

void AW_AdMob::ShowFullScreen(AdType adType, const AdInteractionCallback& callbacks) {
    AdSlot& slot = *FullScreenSlot(adType);
    engine::sdk::AdObject& ad = *slot.ad;
    const std::string unit = ad.AdUnit();
    // The message is built now and copied into the handler with the callbacks, so the handler
    // needs neither the adapter nor the ad when the event fires.
    auto on = [&](engine::Event<>& event, AdEventType eventType, std::string_view format) {
        std::string message =
            fmt::format(fmt::runtime(format), ToString(network_), ToString(adType), unit);
        slot.subscriptions.push_back(event.Connect(
            [callbacks, eventType, message] { Report(callbacks, eventType, message); }));
    };
    // App-open ads report AdShown before Show and leave OnImpression unsubscribed, so the event is
    // not reported twice.
    const bool appOpen = adType == AdType::AppOpen;
    if (appOpen) {
        Report(callbacks, AdEventType::AdShown,
               fmt::format("[{0}] {1} shown for ad unit: {2}", ToString(network_), ToString(adType),
                           unit));
    } else {
        on(ad.OnImpression, AdEventType::AdShown, "[{0}] {1} shown for ad unit: {2}");
    }
    on(ad.OnPaid, AdEventType::AdPaid, "[{0}] {1} paid event for ad unit: {2}");
    on(ad.OnClosed, AdEventType::AdClosed, "[{0}] {1} closed for ad unit: {2}");
    if (adType == AdType::Interstitial) {
        on(ad.OnClicked, AdEventType::AdClicked, "[{0}] {1} clicked for ad unit: {2}");
    }
    if (IsRewarded(adType)) {
        on(ad.OnRewarded, AdEventType::AdRewarded, "[{0}] {1} rewarded for ad unit: {2}");
    }
    // An app-open ad that fails to present reports it too, so nothing waits for its close.
    std::weak_ptr<int> life = life_;
    // Unlike the handlers above, this one uses the adapter, so it needs the life_ check. DestroyAd
    // comes before the report because, the other way round, it would wipe a request made by the
    // caller's handler.
    slot.subscriptions.push_back(ad.OnFailedToShow.Connect(
        [this, life, adType, unit, callbacks, appOpen](const std::string& error) {
            if (life.expired()) {
                return;
            }
            if (!appOpen) {
                DestroyAd(adType, {});
            }
            Report(callbacks, AdEventType::AdFailedToShow,
                   fmt::format("[{0}] {1} failed to show with error [{2}] for ad unit: {3}",
                               ToString(network_), ToString(adType), error, unit));
        }));
    // Comes last, so that events raised inside Show already have their handlers.
    ad.Show();
}

// A view that is loaded or hidden is shown as it stands, and AdShown is reported at once.
// Otherwise the view is created if there is none and then loaded, and AdShown follows from its
// OnLoaded event.
void AW_AdMob::ShowMediumRectangle(const AdInteractionCallback& callbacks) {
    const AdType adType = AdType::MediumRectangle;
    const std::string unit = AdUnitOf(adType);
    if (mrecAd_.ad && (mrecAd_.state == AdState::Loaded || mrecAd_.state == AdState::Hidden)) {
        mrecAd_.ad->Show();
        mrecAd_.state = AdState::Showing;
        Report(callbacks, AdEventType::AdShown,
               fmt::format("[{0}] {1} re-shown for ad unit: {2}", ToString(network_),
                           ToString(adType), unit));
        return;
    }
    if (!mrecAd_.ad) {
        // Created and subscribed once; later shows load the same view again.
        mrecAd_.ad = std::make_shared<engine::sdk::BannerView>(
            engine::sdk::SdkNetwork::AdMob, unit, engine::sdk::AdSize::MediumRectangle(),
            MrecPosition(), true);
        engine::sdk::BannerView& view = *mrecAd_.ad;
        const std::string network(ToString(network_));
        const std::string type(ToString(adType));
        mrecAd_.subscriptions.push_back(
            view.OnLoaded.Connect([this, callbacks, network, type, unit] {
                mrecAd_.state = AdState::Shown;
                Report(callbacks, AdEventType::AdShown,
                       fmt::format("[{0}] {1} loaded successfully for ad unit [{2}]", network, type,
                                   unit));
            }));
        mrecAd_.subscriptions.push_back(view.OnLoadFailed.Connect(
            [this, callbacks, network, type, unit](const std::string& error, int32_t) {
                mrecAd_.state = AdState::Failed;
                Report(callbacks, AdEventType::AdFailedToLoad,
                       fmt::format("[{0}] Failed to load {1} with error [{2}] for ad unit [{3}]",
                                   network, type, error, unit));
            }));
        mrecAd_.subscriptions.push_back(view.OnPaid.Connect([callbacks, network, type, unit] {
            Report(callbacks, AdEventType::AdPaid,
                   fmt::format("[{0}] {1} paid event for ad unit: {2}", network, type, unit));
        }));
    }
    mrecAd_.ad->Load();
}

void AW_AdMob::ShowNativeOverlay(const AdInteractionCallback& callbacks) {
    engine::sdk::AdObject& ad = *nativeAd_.ad;
    const std::string unit = ad.AdUnit();
    const std::string network(ToString(network_));
    const std::string type(ToString(AdType::NativeOverlay));
    nativeAd_.subscriptions.push_back(ad.OnImpression.Connect([callbacks, network, type, unit] {
        Report(callbacks, AdEventType::AdShown,
               fmt::format("[{0}] {1} shown for ad unit: {2}", network, type, unit));
    }));
    nativeAd_.subscriptions.push_back(ad.OnPaid.Connect([callbacks, network, type, unit] {
        Report(callbacks, AdEventType::AdPaid,
               fmt::format("[{0}] {1} paid event for ad unit: {2}", network, type, unit));
    }));
    const engine::sdk::DisplaySandbox& display = engine::sdk::AdsConfig().display;
    // Without a usable density the reference one stands in, so pixels pass through unchanged and
    // nothing is divided by zero.
    const double dpi = display.dpi > 0 ? display.dpi : kReferenceDpi;
    // The overlay gets the full width and half the height: a display of 1080 by 1920 pixels at 480
    // dpi gives 360 by 320 units.
    ad.Render(ToDips(display.width, dpi), ToDips(display.height / 2.0, dpi));
}

void AW_AdMob::HideAd(AdType adType, AdInteractionCallback callbacks) {
    // A native overlay with no ad falls through all the branches silently, as the last one leaves
    // it out of the "not supported" log line.
    if (adType == AdType::NativeOverlay && nativeAd_.ad) {
        nativeAd_.ad->Hide();
    } else if (adType == AdType::MediumRectangle) {
        if (mrecAd_.ad) {
            mrecAd_.ad->Hide();
            Report(callbacks, AdEventType::AdHidden,
                   fmt::format("[{0}] {1} hidden for ad unit: {2}", ToString(network_),
                               ToString(adType), mrecAd_.ad->AdUnit()));
        }
    } else if (adType == AdType::Banner) {
        if (bannerAd_.ad) {
            bannerAd_.ad->Hide();
        }
    } else if (adType != AdType::NativeOverlay) {
        awlog::Info(Say(*this, "[{0}] HideAd not supported for ad type: {1}", adType));
    }
    SetAdState(adType, AdState::Hidden);
}

void AW_AdMob::DestroyAd(AdType adType, AdInteractionCallback callbacks) {
    if (adType == AdType::MediumRectangle || adType == AdType::Banner) {
        ViewSlot& view = adType == AdType::Banner ? bannerAd_ : mrecAd_;
        // Read before Release, after which the view may no longer be there to ask.
        const std::string unit = view.ad ? view.ad->AdUnit() : std::string();
        // AdDestroyed is reported just for a medium rectangle whose Release returns true. The
        // other formats are released without a report, whatever callbacks were passed.
        if (view.Release() && adType == AdType::MediumRectangle) {
            Report(callbacks, AdEventType::AdDestroyed,
                   fmt::format("[{0}] {1} destroyed for ad unit: {2}", ToString(network_),
                               ToString(adType), unit));
        }
    } else if (AdSlot* slot = FullScreenSlot(adType)) {
        slot->Release();
    }
    SetAdState(adType, AdState::Destroyed);
}

}  // namespace quillon::adweave
