#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/io/EnumNames.h"

namespace quillon::adweave {

// The ad formats. Banner, MediumRectangle and NativeOverlay stay loaded after a show; the others
// are used up by one show.
enum class AdType : int32_t {
    Banner = 0,
    Interstitial = 1,
    RewardedVideo = 2,
    AppOpen = 3,
    MediumRectangle = 4,
    NativeOverlay = 5,
    RewardedInterstitial = 6,
    Spotlight = 7,
};

// Banner-like formats stay loaded after they are shown.
constexpr bool IsBannerLike(AdType adType) {
    return adType == AdType::Banner || adType == AdType::MediumRectangle ||
           adType == AdType::NativeOverlay;
}

constexpr bool IsFullScreen(AdType adType) {
    return !IsBannerLike(adType);
}

}  // namespace quillon::adweave

namespace engine {

template <>
struct EnumNames<quillon::adweave::AdType> {
    using E = quillon::adweave::AdType;
    static constexpr std::array<std::pair<E, std::string_view>, 8> names{{
        {E::Banner, "Banner"},
        {E::Interstitial, "Interstitial"},
        {E::RewardedVideo, "RewardedVideo"},
        {E::AppOpen, "AppOpen"},
        {E::MediumRectangle, "MediumRectangle"},
        {E::NativeOverlay, "NativeOverlay"},
        {E::RewardedInterstitial, "RewardedInterstitial"},
        {E::Spotlight, "Spotlight"},
    }};
};

}  // namespace engine

namespace quillon::adweave {

// A format by name, as the layer's messages give it.
inline std::string_view NameOf(AdType adType) {
    return engine::ToString(adType);
}

}  // namespace quillon::adweave
