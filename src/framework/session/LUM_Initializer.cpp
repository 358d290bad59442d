/*
 * Runs the start-up fetch as a routine that restarts itself on failure. GetProjectData waits,
 * sends the request and gives a readable answer to ApplyProject, which overrides switches and
 * placements; otherwise FetchFailed schedules the next attempt. Both outcomes of a request go on
 * to StartMediation, so ads do not wait for the server to recover. request_ and fetchPending_
 * describe the attempt in progress.
 */
#include "framework/session/LUM_Initializer.h"

#include <fmt/format.h>

#include "framework/session/KitBackend.h"
#include "framework/settings/LUMSettings.h"
#include "mediation/AWSettings.h"
#include "mediation/AdWeave.h"
#include "mediation/AdWeaveEvents.h"
#include "platform/engine/GameObject.h"
#include "platform/web/WebRequest.h"
#include "shared/BackendRequests.h"
#include "shared/ProjectReader.h"
#include "shared/SecretMasking.h"
#include "shared/SharedUtils.h"

namespace quillon::lumen {

namespace {

using Source = shared::SharedUtils::MessageSource;
using Type = shared::SharedUtils::MessageTypes;

void LogLum(const std::string& message, Type type) {
    shared::SharedUtils::Log(message, Source::LUM, type);
}

// Absent and empty count alike, so a document with an empty placement list leaves the current
// placements in force.
template <class List>
bool IsMissing(const std::optional<List>& list) {
    return !list || list->empty();
}

}  // namespace

void LUM_Initializer::Start() {
    if (Instance() != this) {
        return;  // a second initializer removes itself
    }
    engine::DontDestroyOnLoad(GetGameObject());
    LUMSettings::OverrideSharedData();
    StartRoutine(GetProjectData(0));
}

std::vector<AdPlacements> LUM_Initializer::KitPlacements(
    const std::vector<shared::AdPlacement>& documentPlacements) {
    std::vector<AdPlacements> placements;
    placements.reserve(documentPlacements.size());
    for (const shared::AdPlacement& row : documentPlacements) {
        placements.emplace_back(row.IsEnabled,
                                shared::ParsePlacementName(row.PlacementName.value_or("")),
                                static_cast<shared::Networks>(row.PlacementNetwork));
    }
    return placements;
}

engine::Routine LUM_Initializer::GetProjectData(double delay) {
    fetchPending_ = true;
    co_await engine::WaitForSecondsRealtime{delay};
    // An id of -1 means none is assigned. This exit sends no request, schedules no retry and does
    // not start the mediation layer.
    if (LUMSettings::GetProjectID() == -1) {
        fetchPending_ = false;
        LogLum("Project Id hasn't been assigned. Please sync this project !", Type::Error);
        co_return;
    }
    request_ = shared::MakeProjectRequest(KitBackendIdentity());
    request_->Send();
    // The local pointer keeps its own share of the request, so the code after the wait does not
    // depend on request_ staying the same.
    const std::shared_ptr<engine::WebRequest> request = request_;
    co_await request;
    // Cleared before the result is handled, because FetchFailed starts a new attempt that sets the
    // flag again; clearing it afterwards could hide that retry.
    fetchPending_ = false;
    if (request->Result() != engine::WebRequestResult::Success) {
        FetchFailed(request->Error());
    } else if (shared::Parsed<shared::Project> fetched = shared::ParseProject(request->Text());
               !fetched) {
        FetchFailed(fetched.error);  // an unreadable answer is a failed fetch
    } else {
        ApplyProject(std::move(*fetched.value));
    }
    // A retry started above waits 20 seconds before it fills request_, so this releases only the
    // finished request.
    request_.reset();
    StartMediation();
}

void LUM_Initializer::ApplyProject(shared::Project fetched) {
    // Stored first, because the steps below and StartMediation read the member, not the argument.
    project = std::move(fetched);
    adweave::AWSettings::SetProjectData(project);
    shared::SharedUtils::Log("Project Data: " + shared::ProjectLogText(project), Source::AW,
                             Type::Info);
    const shared::ProjectConfig& config = *project.ProjectConfig;  // the reader requires it
    // Also refreshes the shared and mediation settings, since the override ends in
    // OverrideSharedData.
    LUMSettings::OverrideProjectSettings(config.IsTestAdsEnabled, config.IsShowAdsEnabled,
                                         config.IsShowCrossPromoEnabled, config.IsLogsEnabled);
    if (!IsMissing(project.AdPlacements)) {
        LogLum("Overriding Ad placements.", Type::Info);
        LUMSettings::OverridePlacements(KitPlacements(*project.AdPlacements));
    }
    ReportMissingParts();
}

// Only logs, and stops nothing: a project without campaigns still goes on to the mediation layer.
// The id and platform in the messages come from the kit settings, not from the document.
void LUM_Initializer::ReportMissingParts() const {
    const int32_t id = LUMSettings::GetProjectID();
    const std::string_view platform = engine::ToString(LUMSettings::GetPlatform());
    if (IsMissing(project.AdPlacements)) {
        LogLum(fmt::format("No ad placements found for project id: {0} and platform: {1}", id,
                           platform),
               Type::Error);
    }
    if (IsMissing(project.AdConfigs)) {
        LogLum(
            fmt::format("No ad configs found for project id: {0} and platform: {1}", id, platform),
            Type::Error);
    }
    if (IsMissing(project.CampaignsData)) {
        LogLum(
            fmt::format("No campaigns found for project id: {0} and platform: {1}", id, platform),
            Type::Error);
    }
}

void LUM_Initializer::FetchFailed(const std::string& error) {
    LogLum("Failed to fetch project data from server: " + error, Type::Error);
    StartRoutine(GetProjectData(kRetrySeconds));
}

void LUM_Initializer::StartMediation() {
    if (!listening_) {  // once per process, however many attempts there are
        listening_ = true;
        adweave::AdWeaveEvents::OnAppOpenLoadFailed().Subscribe(this,
                                                                &LUM_Initializer::OnAppOpenEvent);
        adweave::AdWeaveEvents::OnAppOpenClosed().Subscribe(this, &LUM_Initializer::OnAppOpenEvent);
    }
    // Reached after a failed fetch too, when project has not been updated and its parts may be
    // absent. A later successful retry calls Initialize again with the fetched parts.
    adweave::AdWeave::Instance()->Initialize(project.ProjectConfig, project.AdConfigs,
                                             project.CampaignsData);
}

// Serves both a failed load and a closed ad, so listeners of OnInitComplete can be called more
// than once in a process.
void LUM_Initializer::OnAppOpenEvent(const adweave::AdMessage& /*message*/) {
    if (OnInitComplete.Count() > 0) {
        OnInitComplete.Raise();
    }
}

}  // namespace quillon::lumen
