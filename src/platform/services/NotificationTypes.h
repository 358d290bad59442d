/*
 * Defines the plain data that the notification services exchange and store: permission states and
 * options, a notification with its trigger, and the log entry of a permission request. Types with
 * Fields() list their members for the record code, and a notification nests its trigger as one of
 * those fields. The specializations at the end give the permission status its names and its
 * converter.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "platform/io/EnumNames.h"
#include "platform/io/NamedEnumConverter.h"
#include "platform/io/Record.h"

namespace engine::services {

// Whether the user lets the app post notifications.
enum class NotificationPermissionStatus : int32_t {
    // The one state in which a permission request consults the sandbox's answer; the other three
    // are reported as they stand.
    NotDetermined = 0,
    Denied = 1,
    Authorized = 2,
    Provisional = 3,
};

// What a permission request asks for; combine with |.
enum class NotificationPermissionOptions : int32_t {
    // The nonzero options are single bits, so a combined value keeps them apart.
    None = 0,
    Badge = 1,
    Sound = 2,
    Alert = 4,
    ProvidesAppNotificationSettings = 32,
};

// A scoped enum has no built-in |, so the bits are joined as int32_t: Badge | Sound | Alert gives
// 1 | 2 | 4 = 7. Such a result has no enumerator of its own, so test it bit by bit and not by
// comparing it with one option.
constexpr NotificationPermissionOptions operator|(NotificationPermissionOptions a,
                                                  NotificationPermissionOptions b) {
    return static_cast<NotificationPermissionOptions>(static_cast<int32_t>(a) |
                                                      static_cast<int32_t>(b));
}

// Fires `interval` seconds after it was scheduled, and every `interval` seconds when it repeats.
struct TimeIntervalTrigger {
    // The default of 0 is refused when scheduling, so a caller has to set it.
    double interval = 0;
    bool repeats = false;

    bool operator==(const TimeIntervalTrigger&) const = default;
    static constexpr auto Fields() {
        return std::make_tuple(Field("interval", &TimeIntervalTrigger::interval),
                               Field("repeats", &TimeIntervalTrigger::repeats));
    }
};

struct Notification {
    // An empty id is compared like any other, so two notifications without one replace each other
    // in the store.
    std::string id;
    std::string title;
    std::string body;
    TimeIntervalTrigger trigger;

    bool operator==(const Notification&) const = default;
    static constexpr auto Fields() {
        return std::make_tuple(Field("id", &Notification::id), Field("title", &Notification::title),
                               Field("body", &Notification::body),
                               Field("trigger", &Notification::trigger));
    }
};

struct NotificationSettings {
    NotificationPermissionStatus permissionStatus = NotificationPermissionStatus::NotDetermined;
};

// One permission request, as asked.
struct PermissionRequest {
    NotificationPermissionOptions options = NotificationPermissionOptions::None;
    bool showPrePermissionExplanation = false;

    bool operator==(const PermissionRequest&) const = default;
};

}  // namespace engine::services

namespace engine {

template <>
struct EnumNames<services::NotificationPermissionStatus> {
    using E = services::NotificationPermissionStatus;
    // A new enumerator needs its own pair and a larger array size here; the language does not
    // enforce that the two lists match.
    static constexpr std::array<std::pair<E, std::string_view>, 4> names{{
        {E::NotDetermined, "NotDetermined"},
        {E::Denied, "Denied"},
        {E::Authorized, "Authorized"},
        {E::Provisional, "Provisional"},
    }};
};

template <>
struct ValueConverter<services::NotificationPermissionStatus>
    : NamedEnumConverter<services::NotificationPermissionStatus> {};

}  // namespace engine
