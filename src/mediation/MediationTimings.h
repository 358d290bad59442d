#pragma once

#include <algorithm>

// Every wait of the mediation layer and its adapters, in seconds. Real-time waits go on while the
// game's time is scaled or stopped; game-time waits follow the time scale.
namespace quillon::adweave::timings {

// Requests, in real time: what a request chain waits before its first load.
// A format asked for by RequestAd, and the start-up requests of banners and medium rectangles.
inline constexpr double kRequestDelay = 1;
// The start-up requests of the full-screen formats and native overlays.
inline constexpr double kStartupFullScreenRequestDelay = 0.5;
// AdMob's app-open requests once it has started.
inline constexpr double kAppOpenRequestDelay = 0;
// An ad asked for again after it closed, failed to show or was found gone.
inline constexpr double kReRequestDelay = 3;

// A failed load asks again after twice its last wait, from kFirstRetryDelay up to
// kLongestRetryDelay (real time).
inline constexpr double kFirstRetryDelay = 5;
inline constexpr double kLongestRetryDelay = 60;
constexpr double NextRetryDelay(double delay) {
    return std::clamp(delay * 2, kFirstRetryDelay, kLongestRetryDelay);
}

// A pass over the networks whose start failed, after the step that saw a failure (real time).
inline constexpr double kFailedNetworkRetrySeconds = 30;

// Shows, in real time: an interstitial waits this before it shows, other formats kShowDelay.
inline constexpr double kInterstitialShowDelay = 0.5;
inline constexpr double kShowDelay = 0;
// App-open ads may show again this long after an ad closed or failed to show (game time).
inline constexpr double kResumeBackgroundAdsSeconds = 2;
// The game's time scale while the ad loader overlay covers it.
inline constexpr double kLoaderTimeScale = 0.0001;

// The interval between two gameplay interstitials when the remote config gives none (game time).
inline constexpr float kDefaultGameplayAdInterval = 40;
// The countdown popup shows over this last part of an interval.
inline constexpr float kAdPopupSeconds = 3;

// An app-open ad of AdMob may be shown this long after it loaded (unscaled time).
inline constexpr double kAppOpenAdLifetime = 4 * 60 * 60;
// The cross-promotion prepares a spotlight ad this long after it starts or is asked to show one
// with none ready, and the next one this long after a show (real time).
inline constexpr double kSpotlightRequestDelay = 1;
inline constexpr double kNextSpotlightDelay = 5;
// The in-game ad service's audio ads repeat this often (game time).
inline constexpr float kAudioAdSeconds = 45;

}  // namespace quillon::adweave::timings
