/*
 * Builds the identity afresh from the settings record on each call, so a changed setting reaches
 * the next request; a missing signature becomes empty text.
 */
#include "framework/session/KitBackend.h"

#include "framework/settings/LUMSettings.h"
#include "platform/engine/Application.h"

namespace quillon::lumen {

shared::BackendIdentity KitBackendIdentity() {
    const LUMSettings& settings = LUMSettings::Instance();
    return shared::BackendIdentity{
        .baseUrl = settings.BackendURL,
        .projectId = settings.ProjectID,
        .platform = settings.Platform,
        .version = engine::Application::version(),
        .signature = settings.UserSignature.value_or(""),
    };
}

}  // namespace quillon::lumen
