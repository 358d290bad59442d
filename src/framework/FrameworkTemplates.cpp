#include "framework/FrameworkTemplates.h"

#include "framework/FadeSystem.h"
#include "framework/FaderTemplate.h"
#include "framework/NotificationSystem.h"
#include "framework/NotificationToastTemplate.h"
#include "mediation/AdLoaderTemplate.h"
#include "platform/io/Resources.h"

namespace quillon::lumen {

void RegisterFrameworkTemplates() {
    engine::Resources::RegisterTemplate(FadeSystem::kFaderTemplatePath, BuildFaderTemplate);
    engine::Resources::RegisterTemplate(NotificationSystem::kToastTemplatePath,
                                        BuildNotificationToast);
    adweave::RegisterAdWeaveTemplates();  // the session creates the mediation object
}

}  // namespace quillon::lumen
