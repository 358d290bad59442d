#include "framework/FrameworkTemplates.h"

#include <fmt/format.h>

#include "framework/FadeSystem.h"
#include "framework/FaderTemplate.h"
#include "framework/NotificationSystem.h"
#include "framework/NotificationToastTemplate.h"
#include "framework/RateDialogTemplate.h"
#include "framework/RateSystem.h"
#include "mediation/AdLoaderTemplate.h"
#include "platform/io/Resources.h"
#include "shared/SharedTypes.h"

namespace quillon::lumen {

void RegisterFrameworkTemplates() {
    engine::Resources::RegisterTemplate(FadeSystem::kFaderTemplatePath, BuildFaderTemplate);
    engine::Resources::RegisterTemplate(NotificationSystem::kToastTemplatePath,
                                        BuildNotificationToast);
    for (const auto& orientation : engine::EnumNames<shared::Orientation>::names) {
        engine::Resources::RegisterTemplate(
            fmt::format(fmt::runtime(RateSystem::kTemplatePath), orientation.second),
            BuildRateDialog);
    }
    adweave::RegisterAdWeaveTemplates();  // the session creates the mediation object
}

}  // namespace quillon::lumen
