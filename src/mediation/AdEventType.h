/*
 * Numbers the ad lifecycle events and gives each its text in a matching table, so callbacks can
 * pass a compact value and messages can print a name.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/io/EnumNames.h"

namespace quillon::adweave {

// Lifecycle events that adapters report and the event hub raises.
enum class AdEventType : int32_t {
    // Being 0, this is also what a value-initialized AdEventType{} holds, so such a value cannot
    // be told from a real load event.
    AdLoaded = 0,
    AdFailedToLoad = 1,
    AdShown = 2,
    AdFailedToShow = 3,
    AdClicked = 4,
    AdClosed = 5,
    AdRewarded = 6,
    AdPaid = 7,
    AdHidden = 8,
    AdDestroyed = 9,
};

}  // namespace quillon::adweave

namespace engine {

template <>
struct EnumNames<quillon::adweave::AdEventType> {
    using E = quillon::adweave::AdEventType;
    static constexpr std::array<std::pair<E, std::string_view>, 10> names{{
        {E::AdLoaded, "AdLoaded"},
        {E::AdFailedToLoad, "AdFailedToLoad"},
        {E::AdShown, "AdShown"},
        {E::AdFailedToShow, "AdFailedToShow"},
        {E::AdClicked, "AdClicked"},
        {E::AdClosed, "AdClosed"},
        {E::AdRewarded, "AdRewarded"},
        {E::AdPaid, "AdPaid"},
        {E::AdHidden, "AdHidden"},
        {E::AdDestroyed, "AdDestroyed"},
    }};
};

}  // namespace engine
