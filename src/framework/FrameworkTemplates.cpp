/*
 * Registers the builders of the framework's fader, toast and rate dialog under the paths their
 * systems declare, then has the mediation code register its own.
 */
#include "framework/FrameworkTemplates.h"

#include <fmt/format.h>

#include "framework/notifications/NotificationSystem.h"
#include "framework/notifications/NotificationToastTemplate.h"
#include "framework/rating/RateDialogTemplate.h"
#include "framework/rating/RateSystem.h"
#include "framework/scenes/FadeSystem.h"
#include "framework/scenes/FaderTemplate.h"
#include "mediation/AdLoaderTemplate.h"
#include "platform/engine/Resources.h"
#include "shared/SharedTypes.h"

namespace quillon::lumen {

void RegisterFrameworkTemplates() {
    engine::Resources::RegisterTemplate(FadeSystem::kFaderTemplatePath, BuildFaderTemplate);
    engine::Resources::RegisterTemplate(NotificationSystem::kToastTemplatePath,
                                        BuildNotificationToast);
    for (const auto& orientation : engine::EnumNames<shared::Orientation>::names) {
        // The path is a pattern filled with each orientation's name, giving one path per
        // orientation with the same builder behind them all. fmt::runtime is needed because the
        // pattern is not checked at compile time.
        engine::Resources::RegisterTemplate(
            fmt::format(fmt::runtime(RateSystem::kTemplatePath), orientation.second),
            BuildRateDialog);
    }
    adweave::RegisterAdWeaveTemplates();  // the session creates the mediation object
}

}  // namespace quillon::lumen
