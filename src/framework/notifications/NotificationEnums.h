#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/io/EnumNames.h"

namespace quillon::lumen {

// Severity of a toast; picks its colour.
enum class NotificationType : int32_t { Info = 0, Warning = 1, Error = 2 };
// The screen edge a toast sits at.
enum class NotificationPosition : int32_t { Top = 0, Bottom = 1 };

}  // namespace quillon::lumen

namespace engine {

template <>
struct EnumNames<quillon::lumen::NotificationType> {
    using E = quillon::lumen::NotificationType;
    static constexpr std::array<std::pair<E, std::string_view>, 3> names{{
        {E::Info, "Info"},
        {E::Warning, "Warning"},
        {E::Error, "Error"},
    }};
};

template <>
struct EnumNames<quillon::lumen::NotificationPosition> {
    using E = quillon::lumen::NotificationPosition;
    static constexpr std::array<std::pair<E, std::string_view>, 2> names{{
        {E::Top, "Top"},
        {E::Bottom, "Bottom"},
    }};
};

}  // namespace engine
