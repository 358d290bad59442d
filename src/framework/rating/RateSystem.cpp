/*
 * Shows the rating dialog and its feedback panel and owns the two events tied to them. Both Show
 * methods go through FindOrCreateDialog, which reuses the existing dialog or builds one from the
 * template for the current orientation. When ShowRatePopup builds the dialog, it also wires the
 * good-rating event to ShowNativeRatePopup, which opens the store URL from the settings. The
 * events live in the process state, so callers in the same process share them.
 * GenerateRandomUserId stands apart and touches none of this.
 */
#include "framework/rating/RateSystem.h"

#include <array>

#include <fmt/format.h>
#include <openssl/rand.h>

#include "framework/rating/LUM_RateDialog.h"
#include "framework/settings/LUMSettings.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Process.h"
#include "platform/engine/Resources.h"
#include "shared/SharedUtils.h"

namespace quillon::lumen {

namespace {

using shared::SharedUtils;

struct RateEvents {
    engine::Event<> onGoodRating;
    engine::Event<> onFeedbackSubmitted;
};

RateEvents& Events() {
    return engine::Process::Current().State<RateEvents>();
}

void LogLum(const std::string& message, SharedUtils::MessageTypes type) {
    SharedUtils::Log(message, SharedUtils::MessageSource::LUM, type);
}

// The dialog, created from its template and initialised on first use; nullptr, with
// `missingLine` + the path logged, when the template is missing. `created` says which.
LUM_RateDialog* FindOrCreateDialog(const std::string& missingLine, bool& created) {
    created = false;
    if (LUM_RateDialog* dialog = LUM_RateDialog::Instance(); dialog != nullptr) {
        return dialog;
    }
    const std::string path = RateSystem::TemplatePath();
    engine::GameObject* object =
        engine::Resources::HasTemplate(path) ? engine::Resources::Instantiate(path) : nullptr;
    auto* dialog = object != nullptr ? object->GetComponent<LUM_RateDialog>() : nullptr;
    // One test covers both failures: no template at the path, and a template without the
    // LUM_RateDialog component.
    if (dialog == nullptr) {
        if (object != nullptr) {
            // An instance without the component is of no use to callers and would otherwise stay
            // behind in the scene.
            engine::Destroy(*object);
        }
        LogLum(missingLine + path, SharedUtils::MessageTypes::Error);
        return nullptr;
    }
    // Init runs once, before the caller shows a panel; a dialog found through Instance() skips it.
    dialog->Init();
    created = true;
    return dialog;
}

}  // namespace

engine::Event<>& RateSystem::OnGoodRating() {
    return Events().onGoodRating;
}
engine::Event<>& RateSystem::OnFeedbackSubmitted() {
    return Events().onFeedbackSubmitted;
}

std::string RateSystem::TemplatePath() {
    // The orientation is read on each call, but a dialog that already exists is not rebuilt when
    // it changes.
    return fmt::format(fmt::runtime(kTemplatePath),
                       engine::ToString(SharedUtils::Settings().GameOrientation));
}

void RateSystem::ShowRatePopup() {
    bool created = false;
    LUM_RateDialog* dialog =
        FindOrCreateDialog("Rate Dialogue prefab not found at path: ", created);
    if (dialog == nullptr) {
        return;
    }
    dialog->ShowRateDialog();
    if (created) {
        // Clearing first leaves ShowNativeRatePopup as the sole handler, so one good rating opens
        // the URL once even after the dialog has been created again. Handlers added earlier by
        // others are dropped too.
        OnGoodRating().Clear();
        OnGoodRating().Subscribe(&RateSystem::ShowNativeRatePopup);
        LogLum("Rate Dialogue Loaded", SharedUtils::MessageTypes::Info);
    }
}

void RateSystem::ShowFeedbackPopup() {
    bool created = false;
    LUM_RateDialog* dialog =
        FindOrCreateDialog("Feedback Dialogue prefab not found at path: ", created);
    if (dialog == nullptr) {
        return;
    }
    dialog->ShowFeedbackDialog(true);
    if (created) {
        LogLum("Feedback Dialogue Loaded", SharedUtils::MessageTypes::Info);
    }
}

void RateSystem::ShowNativeRatePopup() {
    if (const auto url = LUMSettings::GetRateUsURL()) {
        engine::Application::OpenURL(*url);
    }
}

std::string RateSystem::GenerateRandomUserId() {
    std::array<unsigned char, kUserIdLength> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        return "";
    }
    std::string id;
    id.reserve(bytes.size());
    for (const unsigned char byte : bytes) {
        // The remainder picks one of the 62 characters: byte 200 gives 200 % 62 = 14, the letter
        // O.
        id.push_back(chars[byte % chars.size()]);
    }
    return id;
}

}  // namespace quillon::lumen
