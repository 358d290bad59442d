/*
 * Shows a toast through the one banner of the process, building it on the first call. Later calls
 * find the banner through its singleton instance and go straight to it. A new banner is placed
 * under a canvas and initialised before its first message; if it cannot be built, the message is
 * dropped after an error line. The canvas last found is kept in the process state.
 */
#include "framework/notifications/NotificationSystem.h"

#include "framework/notifications/LUM_NotificationToast.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Process.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Canvas.h"
#include "shared/SharedUtils.h"

namespace quillon::lumen {

namespace {

using shared::SharedUtils;

// Kept per process and outside the banner, because a canvas is needed before the banner exists.
struct ToastCanvas {
    engine::Ref<engine::Canvas> _canvas;
};

// Moves the banner under the canvas keeping its local placement.
void PlaceUnder(engine::GameObject& banner, engine::Canvas* canvas) {
    // Without a canvas the banner stays where Instantiate put it, and the toast goes on.
    if (canvas == nullptr) {
        return;
    }
    banner.SetParent(&canvas->GetGameObject(), false);
}

// A new banner from the template; nullptr, with the error line, when there is none.
LUM_NotificationToast* CreateBanner(engine::Canvas* canvas) {
    const std::string path = NotificationSystem::kToastTemplatePath;
    engine::GameObject* object =
        engine::Resources::HasTemplate(path) ? engine::Resources::Instantiate(path) : nullptr;
    auto* banner = object != nullptr ? object->GetComponent<LUM_NotificationToast>() : nullptr;
    if (banner == nullptr) {
        // A template that lacks the toast component is destroyed again, so that no useless object
        // stays behind; it gives the same error line as a missing template.
        if (object != nullptr) {
            engine::Destroy(*object);
        }
        SharedUtils::Log("Notification Toast prefab not found at path: " + path,
                         SharedUtils::MessageSource::LUM, SharedUtils::MessageTypes::Error);
        return nullptr;
    }
    PlaceUnder(*object, canvas);
    // Init fills the views that ShowToast uses, so it must run before the banner is handed out.
    banner->Init();
    return banner;
}

}  // namespace

engine::Canvas* NotificationSystem::ResolveCanvas() {
    engine::Ref<engine::Canvas>& canvas = engine::Process::Current().State<ToastCanvas>()._canvas;
    // A canvas that is being destroyed can still be reached through the Ref, so it is tested
    // separately and replaced.
    if (!canvas || canvas->IsDestroying()) {
        canvas = engine::FindObjectOfType<engine::Canvas>();
    }
    return canvas.Get();
}

void NotificationSystem::ShowToast(const std::string& message, NotificationType type,
                                   NotificationPosition position) {
    if (LUM_NotificationToast* banner = LUM_NotificationToast::Instance(); banner != nullptr) {
        ResolveCanvas();
        banner->ShowToast(message, type, position);
        return;
    }
    LUM_NotificationToast* banner = CreateBanner(ResolveCanvas());
    if (banner == nullptr) {
        return;
    }
    banner->ShowToast(message, type, position);
    SharedUtils::Log("Notification Toast Loaded", SharedUtils::MessageSource::LUM,
                     SharedUtils::MessageTypes::Info);
}

}  // namespace quillon::lumen
