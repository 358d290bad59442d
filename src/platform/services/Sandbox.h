#pragma once

#include <string>
#include <tuple>

#include "platform/io/Record.h"
#include "platform/services/NotificationTypes.h"
#include "platform/services/ShareSheet.h"

namespace engine::services {

// The user's answers that the native-service stand-ins give, in place of a person at the phone.
struct ServicesSandbox {
    // Label of the button pressed on every dialog that has one; empty: dialogs wait for a press.
    std::string alertChoice;
    // The answer to a permission prompt.
    NotificationPermissionStatus permissionAnswer = NotificationPermissionStatus::Authorized;
    // Non-empty: every scheduling request fails with this text.
    std::string scheduleError;
    ShareResult shareResult = ShareResult::Done;

    static constexpr auto Fields() {
        return std::make_tuple(Field("alertChoice", &ServicesSandbox::alertChoice),
                               Field("permissionAnswer", &ServicesSandbox::permissionAnswer),
                               Field("scheduleError", &ServicesSandbox::scheduleError),
                               Field("shareResult", &ServicesSandbox::shareResult));
    }
};

inline constexpr const char* kSandboxServicesFile = "sandbox-services.json";

// This process's sandbox, read once from kSandboxServicesFile in the data folder when it exists;
// tests change it in place.
ServicesSandbox& Sandbox();

}  // namespace engine::services
