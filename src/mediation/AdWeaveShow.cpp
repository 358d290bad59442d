/*
 * Runs shows from request to close and keeps the game's state in step with them. ShowAd starts
 * ShowAdDelayed, which checks ShowRefusal, waits, picks a network and hands it a callback; the
 * network's events then reach OnShowEvent, which edits the format's loaded list, switches the
 * overlay and asks for a replacement. pauseBackgroundAds_ links the parts: a shown interstitial or
 * rewarded ad sets it, app-open shows are refused while it is set, and ResumeAdsRoutine clears it
 * after a delay. App and scene changes use the same calls.
 */
#include <algorithm>

#include <fmt/format.h>

#include "mediation/AWLog.h"
#include "mediation/AWSettings.h"
#include "mediation/AdWeave.h"
#include "mediation/AdWeaveEvents.h"
#include "mediation/MediationTimings.h"
#include "mediation/NetworkLists.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/io/Text.h"

// Shows and their lifecycle, hide and destroy, the loader overlay, app-open ads on return to the
// foreground and scene-change housekeeping.
namespace quillon::adweave {

namespace {

using shared::Networks;
using shared::PlacementNames;
namespace lists = network_lists;

// A placement's network by name, or its number when it names none.
std::string PlacementNetworkName(int32_t network) {
    const auto name = engine::ToString(static_cast<Networks>(network));
    return name.empty() ? std::to_string(network) : std::string(name);
}

// These formats hold back app-open ads while shown, so leaving and returning to the app during one
// does not put an app-open ad over it.
bool PausesBackgroundAds(AdType adType) {
    return adType == AdType::Interstitial || adType == AdType::RewardedVideo ||
           adType == AdType::RewardedInterstitial;
}

void Run(const std::function<void()>& action) {
    // Calling an empty std::function throws std::bad_function_call, and ShowAd without a callback
    // passes an empty one.
    if (action) {
        action();
    }
}

// Reports every event of a hide or destroy on the hub.
AdInteractionCallback ForwardToHub(AdType adType) {
    return [adType](AdEventType eventType, const AdMessage& message) {
        AdWeaveEvents::RaiseAdEvent(adType, eventType, message.value_or(""));
    };
}

}  // namespace

void AdWeave::ShowAd(AdType adType, PlacementNames placementName) {
    ShowAd(adType, placementName, {});
}

// onNotShown runs when the show is refused, finds no network or fails; it does not run for an ad
// that was shown and closed.
void AdWeave::ShowAd(AdType adType, PlacementNames placementName,
                     std::function<void()> onNotShown) {
    StartRoutine(ShowAdDelayed(adType, placementName, timings::kShowDelay, std::move(onNotShown)));
}

// Returns the first reason against a show, or nullopt. The missing placement comes first, so later
// checks, and callers after a nullopt, can dereference placement. The format's own serving rule
// applies besides the placement asked for: a Banner at another placement still needs the Banner
// placement enabled.
std::optional<AdWeave::Refusal> AdWeave::ShowRefusal(
    AdType adType, PlacementNames placementName,
    const std::optional<shared::AdPlacement>& placement) const {
    const auto name = engine::ToString(placementName);
    if (!placement) {
        return Refusal{fmt::format("Placement [{0}] has not been added to the project.", name)};
    }
    if (!placement->IsEnabled) {
        return Refusal{fmt::format("Placement [{0}] is disabled.", name)};
    }
    if (auto refusal = ServingRefusal(adType)) {
        return Refusal{*refusal};
    }
    if (adType == AdType::AppOpen && pauseBackgroundAds_) {
        return Refusal{"App Open ad not shown. Background ads are paused.", false};
    }
    if (auto refusal = AvailabilityRefusal(adType)) {
        return Refusal{*refusal};
    }
    return std::nullopt;
}

bool AdWeave::IsAdAvailableAt(AdType adType, PlacementNames placementName) const {
    const auto placement = AWSettings::GetPlacementDataByName(placementName);
    if (ShowRefusal(adType, placementName, placement)) {
        return false;
    }
    if (adType == AdType::Banner || adType == AdType::MediumRectangle) {
        return StartedNetwork(Networks::LEVELPLAY_PRIMARY) != nullptr;
    }
    const auto wanted = static_cast<Networks>(placement->PlacementNetwork);
    // LoadedAds is not null here: ShowRefusal returned nothing, so AvailabilityRefusal found a
    // non-empty list. Unlike PickAvailable, this query removes and requests nothing.
    return std::ranges::any_of(*LoadedAds(adType), [&](const IAdNetwork* network) {
        return (wanted == Networks::AUTO || network->Network() == wanted) &&
               network->IsAdAvailable(adType);
    });
}

engine::Routine AdWeave::ShowAdDelayed(AdType adType, PlacementNames placementName, double delay,
                                       std::function<void()> onNotShown) {
    co_await engine::EndOfFrame{};
    const auto placement = AWSettings::GetPlacementDataByName(placementName);
    if (const auto refusal = ShowRefusal(adType, placementName, placement)) {
        refusal->warning ? awlog::Warning(refusal->text) : awlog::Info(refusal->text);
        Run(onNotShown);
        co_return;
    }
    // Interstitials use their own delay in place of the one passed in.
    co_await engine::WaitForSecondsRealtime{
        adType == AdType::Interstitial ? timings::kInterstitialShowDelay : delay};
    // Looked up after the wait, because loads, other shows or DestroyAd may have changed the
    // record since ShowRefusal passed.
    std::shared_ptr<NetworkList> candidates = Candidates(adType);
    if (!candidates) {
        awlog::Warning(fmt::format("No {0} are loaded or available.", NameOf(adType)));
        Run(onNotShown);
        co_return;
    }
    IAdNetwork* network = ChooseShowNetwork(adType, *placement, candidates);
    if (network == nullptr) {
        AdWeaveEvents::RaiseAdEvent(
            adType, AdEventType::AdFailedToShow,
            fmt::format("No available {0} to show for placement {1} and network {2}",
                        NameOf(adType), engine::ToString(placementName),
                        PlacementNetworkName(placement->PlacementNetwork)));
        Run(onNotShown);
        co_return;
    }
    awlog::Info(fmt::format("Showing {0} using {1} for placement {2}.", NameOf(adType),
                            NameOf(network), engine::ToString(placementName)));
    network->ShowAd(adType, ShowCallback(adType, candidates, network, std::move(onNotShown)));
}

// The format's list as a show takes it; banners and medium rectangles get an empty one when the
// record has none. Empty for other formats with nothing listed.
std::shared_ptr<AdWeave::NetworkList> AdWeave::Candidates(AdType adType) {
    const bool keptEmpty = adType == AdType::Banner || adType == AdType::MediumRectangle;
    const auto found = loadedAds_.find(adType);
    if (found != loadedAds_.end() && (keptEmpty || !found->second->empty())) {
        // This is the list held by loadedAds_, not a copy, so a removal in OnShowEvent shows up in
        // the record, and the shared pointer keeps the list alive if DestroyAd erases the entry
        // during the show.
        return found->second;
    }
    if (!keptEmpty) {
        return nullptr;
    }
    return loadedAds_[adType] = std::make_shared<NetworkList>();
}

IAdNetwork* AdWeave::ChooseShowNetwork(AdType adType, const shared::AdPlacement& placement,
                                       const std::shared_ptr<NetworkList>& candidates) {
    if (adType == AdType::Banner || adType == AdType::MediumRectangle) {
        return StartedNetwork(Networks::LEVELPLAY_PRIMARY);
    }
    return PickAvailable(adType, candidates, static_cast<Networks>(placement.PlacementNetwork));
}

AdInteractionCallback AdWeave::ShowCallback(AdType adType, std::shared_ptr<NetworkList> candidates,
                                            IAdNetwork* network, std::function<void()> onNotShown) {
    engine::Ref<AdWeave> self(this);
    // The callback can run several times for one show, for example AdShown and later AdClosed, so
    // it passes its captures on without moving them out.
    return [self, adType, candidates, network, onNotShown](AdEventType eventType,
                                                           const AdMessage& message) {
        if (self) {
            self->OnShowEvent(adType, candidates, network, eventType, message, onNotShown);
        }
    };
}

void AdWeave::OnShowEvent(AdType adType, const std::shared_ptr<NetworkList>& candidates,
                          IAdNetwork* network, AdEventType eventType, const AdMessage& message,
                          const std::function<void()>& onNotShown) {
    const bool fullScreen = IsFullScreen(adType);
    switch (eventType) {
        case AdEventType::AdShown:
            if (adType == AdType::AppOpen) {
                ToggleAdLoader(true);
                // Only a banner that was on screen is hidden and subscribed for return, so an
                // app-open ad does not bring up a banner that was not showing before.
                if (BannerShowing()) {
                    HideAd(AdType::Banner);
                    AdWeaveEvents::OnAppOpenClosed().Subscribe(this, &AdWeave::OnBannerRestore);
                }
            }
            if (fullScreen) {
                // A full-screen ad is used up once shown, so its network leaves the list at once
                // and is not picked for the next show.
                lists::RemoveAll(*candidates, network);
            }
            if (PausesBackgroundAds(adType)) {
                pauseBackgroundAds_ = true;
            }
            AdWeaveEvents::RaiseAdEvent(adType, eventType, message);
            break;
        case AdEventType::AdFailedToShow:
        case AdEventType::AdClosed:
            if (fullScreen) {
                // Repeated because a failed show may arrive without AdShown before it.
                lists::RemoveAll(*candidates, network);
                if (adType == AdType::AppOpen) {
                    ToggleAdLoader(false);
                }
            }
            ResumeBackgroundAds();
            AdWeaveEvents::RaiseAdEvent(adType, eventType, message);
            if (AWSettings::GetAutoRequestAds()) {
                StartRequest(adType, network, timings::kReRequestDelay, {});
            }
            if (eventType == AdEventType::AdFailedToShow) {
                Run(onNotShown);
            }
            break;
        default:
            AdWeaveEvents::RaiseAdEvent(adType, eventType, message);
            break;
    }
}

void AdWeave::OnBannerRestore(const AdMessage&) {
    // Unsubscribing first makes this a single restore per hidden banner; otherwise later app-open
    // closes would show the banner again.
    AdWeaveEvents::OnAppOpenClosed().Unsubscribe(this, &AdWeave::OnBannerRestore);
    ToggleAdLoader(false);
    ShowAd(AdType::Banner, PlacementNames::Banner);
}

void AdWeave::ResumeBackgroundAds() {
    StartRoutine(ResumeAdsRoutine());
}

engine::Routine AdWeave::ResumeAdsRoutine() {
    // Until this wait ends the flag stays as it was, so returning to the foreground right after an
    // interstitial or rewarded ad closes does not start an app-open ad.
    co_await engine::WaitForSeconds{timings::kResumeBackgroundAdsSeconds};
    awlog::Info("Resume background ads routine");
    pauseBackgroundAds_ = false;
}

template <class Operation>
void AdWeave::ForEachHolder(AdType adType, Operation operation) {
    if (const auto refusal = AvailabilityRefusal(adType)) {
        awlog::Warning(*refusal);
        return;
    }
    // A copy, because an operation may raise events whose listeners change the list during the
    // loop. The dereference relies on the refusal check above.
    const NetworkList holders = *LoadedAds(adType);
    for (IAdNetwork* network : holders) {
        operation(*network, ForwardToHub(adType));
    }
}

void AdWeave::HideAd(AdType adType) {
    ForEachHolder(adType, [adType](IAdNetwork& network, AdInteractionCallback callback) {
        network.HideAd(adType, std::move(callback));
    });
}

void AdWeave::DestroyAd(AdType adType) {
    bool destroyed = false;
    ForEachHolder(adType, [&](IAdNetwork& network, AdInteractionCallback callback) {
        network.DestroyAd(adType, std::move(callback));
        destroyed = true;
    });
    if (destroyed) {
        // Erased after the loop and only if a network was asked; hidden ads, by contrast, stay
        // listed and can be shown again.
        loadedAds_.erase(adType);
    }
}

// Any banner holder on screen: banners show on the primary LevelPlay network, which need not be the
// first to have loaded one.
bool AdWeave::BannerShowing() const {
    const NetworkList* holders = LoadedAds(AdType::Banner);
    return holders != nullptr && std::ranges::any_of(*holders, [](const IAdNetwork* network) {
               return network->GetAdState(AdType::Banner) == AdState::Showing;
           });
}

// Reports the first listed network only: with A and B listed and B showing, the answer is A's
// state. BannerShowing looks at the other holders too.
AdState AdWeave::GetAdState(AdType adType) const {
    const NetworkList* holders = LoadedAds(adType);
    return holders != nullptr && !holders->empty() ? holders->front()->GetAdState(adType)
                                                   : AdState::NotLoaded;
}

// While on, the overlay covers the game and nearly stops its time; off, it gives back the time
// scale it found.
void AdWeave::ToggleAdLoader(bool isActive) {
    if (!adLoader_) {
        return;
    }
    awlog::Info(fmt::format("Toggling Ad loader state to : {0}", awlog::TrueFalse(isActive)));
    adLoader_->SetActive(isActive);
    // Saves the scale only on a real switch from off to on. With scale 1, a second call with true
    // would otherwise store kLoaderTimeScale, and switching off would leave the game slowed.
    if (isActive && !loaderOn_) {
        timeScaleBeforeLoader_ = engine::Time::timeScale();
        engine::Time::SetTimeScale(timings::kLoaderTimeScale);
    } else if (!isActive && loaderOn_) {
        engine::Time::SetTimeScale(timeScaleBeforeLoader_);
    }
    loaderOn_ = isActive;
}

void AdWeave::OnAppStateChanged(AppState state) {
    GenericDesignEvent(std::string(engine::ToString(state)));
    awlog::Info(fmt::format("App state changed to: {0} and pauseBackgroundAds [{1}]",
                            engine::ToString(state), awlog::TrueFalse(pauseBackgroundAds_)));
    // The show is only queued here; ShowRefusal checks the pause flag again after the end of the
    // frame.
    if (isInitiated_ && state == AppState::Foreground && isInitialized_ && !pauseBackgroundAds_) {
        ShowAd(AdType::AppOpen, PlacementNames::AppOpen);
    }
}

// The first scene change also ends the start-up app-open opportunity, so the remaining networks
// start even when that ad never completes.
void AdWeave::OnSceneChanged(const std::string&, const std::string&) {
    if (!appOpenShownAtfirstStart_) {
        awlog::Info("First App Open ad disabled due to scene change event.");
        appOpenShownAtfirstStart_ = true;
    }
    if (networksRegistered_) {
        FinishStartupAppOpen();
    }
    // Gives the new scene its normal time scale back even if the app-open ad never reported its
    // close.
    ToggleAdLoader(false);
    HideAd(AdType::MediumRectangle);
}

}  // namespace quillon::adweave
