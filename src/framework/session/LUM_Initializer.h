#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/settings/LUMSettingsTypes.h"
#include "mediation/AdCallbacks.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "shared/ProjectRecords.h"
#include "shared/Singleton.h"

namespace engine {
class WebRequest;
}

namespace quillon::lumen {

// Brings the game's back-end document in: pushes the kit settings into the shared settings,
// fetches the project document, applies its switches and placements, then starts the mediation
// layer. A failed or unreadable fetch starts the layer on the packaged settings and tries again
// 20 seconds later, until one succeeds. Lives for the whole process.
class LUM_Initializer : public shared::SingletonPersistent<LUM_Initializer> {
public:
    static constexpr double kRetrySeconds = 20;

    // Raised when an app-open ad fails to load or is closed.
    engine::Event<> OnInitComplete;
    shared::Project project;

    // Waits `delay` seconds of real time, then fetches the document.
    engine::Routine GetProjectData(double delay);

    // The document's placement rows as the kit's placement list, in document order.
    static std::vector<AdPlacements> KitPlacements(
        const std::vector<shared::AdPlacement>& documentPlacements);

    // A fetch is waiting for its delay or its answer.
    bool FetchPending() const { return fetchPending_; }

protected:
    void Start() override;

private:
    void ApplyProject(shared::Project fetched);
    void ReportMissingParts() const;
    void FetchFailed(const std::string& error);
    void StartMediation();
    void OnAppOpenEvent(const adweave::AdMessage& message);

    std::shared_ptr<engine::WebRequest> request_;
    bool listening_ = false;
    bool fetchPending_ = false;
};

}  // namespace quillon::lumen
