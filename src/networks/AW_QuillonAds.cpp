/*
 * Runs a cycle that prepares one campaign video, shows it and prepares the next. Initialize fills
 * the campaign list from the cache and the remote settings, then RequestAd starts a routine that
 * advances _spotlightIndex and finds or downloads that campaign's video. OnSpotlightReady marks it
 * ready; ShowAd uses up that mark and requests the next video after a delay. _requestInQueue
 * admits one preparation at a time, which keeps _spotlightIndex steady while a download runs.
 */
#include "networks/AW_QuillonAds.h"

#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "mediation/AWLog.h"
#include "mediation/AWSettingsHelper.h"
#include "mediation/AdWeaveEvents.h"
#include "mediation/MediationTimings.h"
#include "networks/CampaignFiles.h"
#include "networks/SpotlightAdTemplate.h"
#include "networks/SpotlightEvents.h"
#include "platform/engine/Process.h"
#include "platform/engine/Resources.h"
#include "platform/io/AtomicFile.h"
#include "platform/web/DownloadBody.h"
#include "platform/web/WebRequest.h"

namespace quillon::adweave {

namespace {

namespace fs = std::filesystem;
using shared::SharedUtils;

void Log(std::string_view message, SharedUtils::MessageTypes type) {
    SharedUtils::Log(message, SharedUtils::MessageSource::QUILLONADS, type);
}

}  // namespace

AW_QuillonAds::AW_QuillonAds(engine::Component& host) : host_(host) {}

// The routines use this object's members when they resume, so the ones still waiting must be
// stopped before those members go.
AW_QuillonAds::~AW_QuillonAds() {
    if (host_ && !host_->IsDestroying()) {  // a host on its way out has stopped them already
        for (const engine::RoutineHandle routine : routines_) {
            host_->StopRoutine(routine);
        }
    }
}

void AW_QuillonAds::Initialize() {
    if (_initialized) {
        awlog::Warning("Campaign data already initialized. Skipping.");
        return;
    }
    LoadOrCreateData(AWSettingsHelper::Campaigns());
    _initialized = true;
    // When one spotlight closes the next is shown at once, provided its video is ready by then;
    // otherwise ShowAd returns without doing anything.
    spotlightClosed_ = AdWeaveEvents::OnSpotlightClosed().Connect([this] { ShowAd(); });
    RequestAd(timings::kSpotlightRequestDelay);
}

void AW_QuillonAds::LoadOrCreateData(const std::vector<shared::CampaignData>& remote) {
    _dataFilePath = engine::Process::Current().DataFolder() / dataFileName;
    std::error_code ec;
    if (fs::exists(_dataFilePath, ec)) {
        // An unreadable cache becomes an empty list, and the merge then adds every remote campaign
        // as new.
        _campaigns = ReadCache().value_or(CampaignDataList{});
        MergeRemoteData(remote);
    } else {
        _campaigns.CampaignData = WithoutDuplicateIds(remote);
        SaveData();
    }
}

// The cache as it reads; one that does not read is set aside as ".bad" beside it.
std::optional<CampaignDataList> AW_QuillonAds::ReadCache() {
    // This text stays in the log line when the file cannot be read at all, since the parser that
    // would replace it is then not called.
    std::string error = "unreadable";
    const auto text = engine::ReadWholeFile(_dataFilePath);
    auto list = text ? ReadCampaignCache(*text, &error) : std::nullopt;
    if (!list) {
        std::string moveError;
        const auto aside = engine::SetFileAside(_dataFilePath, &moveError);
        Log(aside ? fmt::format("Unreadable campaign cache ({0}) moved to {1}", error,
                                aside->string())
                  : fmt::format("Unreadable campaign cache ({0}) could not be moved aside: {1}",
                                error, moveError),
            SharedUtils::MessageTypes::Warning);
    }
    return list;
}

void AW_QuillonAds::MergeRemoteData(const std::vector<shared::CampaignData>& remote) {
    MergeRemoteCampaigns(_campaigns.CampaignData, remote);
    SaveData();
}

// A failed write is only logged; the list in memory stays in use and the next save writes it
// whole.
void AW_QuillonAds::SaveData() {
    std::string error;
    if (!engine::WriteFileAtomically(_dataFilePath, WriteCampaignCache(_campaigns), &error)) {
        Log("Failed to save campaigns: " + error, SharedUtils::MessageTypes::Error);
    }
}

void AW_QuillonAds::RequestAd(double delaySeconds) {
    Start(RequestAdRoutine(delaySeconds));
}

engine::Routine AW_QuillonAds::RequestAdRoutine(double delay) {
    co_await engine::EndOfFrame{};
    co_await engine::WaitForSecondsRealtime{delay};
    if (!_initialized) {
        co_return;
    }
    // The flag is taken after the wait, so several routines may be waiting together; one that
    // wakes during another's download gives up here.
    if (_requestInQueue) {
        Log("Spotlight ad request already in queue.", SharedUtils::MessageTypes::Warning);
        co_return;
    }
    if (_campaigns.CampaignData.empty()) {
        co_return;
    }
    _requestInQueue = true;
    // The index starts at -1, so three campaigns are taken as 0, 1, 2, 0. It moves before the
    // video is checked, so a campaign that fails is passed over by the next request.
    _spotlightIndex = (_spotlightIndex + 1) % static_cast<int>(_campaigns.CampaignData.size());
    const shared::CampaignData campaign = _campaigns.CampaignData[_spotlightIndex];
    const auto path = campaign_files::VideoPath(engine::Process::Current().DataFolder(), campaign);
    if (!path) {
        _requestInQueue = false;
        Log(fmt::format("Spotlight ad for project Id ({0}) has no video address.",
                        campaign.ProjectId),
            SharedUtils::MessageTypes::Error);
        co_return;
    }
    std::error_code ec;
    fs::create_directories(path->parent_path(), ec);
    // A video fetched earlier is used from disk, and the flag is released because no download
    // follows.
    if (fs::exists(*path, ec)) {
        _requestInQueue = false;
        OnSpotlightReady(*path);
        co_return;
    }
    co_await DownloadFile(campaign, *path);
}

// Streams the video into a temporary file beside savePath, renamed over it once complete; a
// failed or cut transfer leaves nothing at savePath.
engine::Routine AW_QuillonAds::DownloadFile(shared::CampaignData campaign, fs::path savePath) {
    // The address is dereferenced below, so this check also has to turn away an absent one.
    if (!campaign_files::IsWebAddress(campaign.VideoURL)) {
        _requestInQueue = false;
        Log("Download error: the video address is not an http or https URL",
            SharedUtils::MessageTypes::Error);
        co_return;
    }
    engine::DownloadBody::RemoveLeftovers(savePath);  // of downloads cut by a crash
    const auto request = engine::WebRequest::GetFile(*campaign.VideoURL, savePath);
    request->Send();
    co_await request;
    // Released for success and failure alike, or no later request could get past the queue check.
    // Nothing suspends between here and OnSpotlightReady, so the index still names this campaign.
    _requestInQueue = false;
    if (request->Result() == engine::WebRequestResult::Success) {
        OnSpotlightReady(savePath);
    } else {
        Log("Download error: " + request->Error(), SharedUtils::MessageTypes::Error);
    }
}

void AW_QuillonAds::OnSpotlightReady(const fs::path& localPath) {
    shared::CampaignData& campaign = _campaigns.CampaignData[_spotlightIndex];
    // The local path replaces the web address and is saved. A later merge compares file names
    // only, so the path survives as long as the remote video keeps its name.
    campaign.VideoURL = localPath.string();
    SaveData();
    // Set before the event is raised, so that a listener calling ShowAd finds the spotlight ready.
    _isSpotlightReady = true;
    RaiseSpotlightEvent(AdEventType::AdLoaded,
                        "Spotlight ad ready for project Id ({0}) project name ({1})", campaign);
}

void AW_QuillonAds::ShowAd() {
    if (!_initialized || !_isSpotlightReady) {
        return;
    }
    if (_campaigns.CampaignData.empty()) {
        Log("No campaigns available to show.", SharedUtils::MessageTypes::Warning);
        return;
    }
    const shared::CampaignData& campaign = _campaigns.CampaignData[_spotlightIndex];
    if (!campaign_files::IsStoreLink(campaign.DownloadURL)) {
        _isSpotlightReady = false;  // the next request moves on to the next campaign
        Log(fmt::format("Spotlight ad for project Id ({0}) has no valid DownloadURL.",
                        campaign.ProjectId),
            SharedUtils::MessageTypes::Error);
        return;
    }
    AW_SpotlightAd* screen = SpotlightScreen();
    // The ready mark is left standing here, so a later call can try to build the screen again.
    if (screen == nullptr) {
        return;
    }
    spotlightView_->SetActive(true);
    screen->Initialize(campaign);
    // Cleared before the event, so that a listener calling ShowAd cannot show the same video
    // twice.
    _isSpotlightReady = false;
    RaiseSpotlightEvent(AdEventType::AdShown,
                        "Spotlight ad shown for project Id ({0}) project name ({1})", campaign);
    RequestAd(timings::kNextSpotlightDelay);
}

// The hidden event is raised only if the screen was visible. The ready mark is dropped either way,
// so a video prepared but not yet shown has to wait for its next turn.
void AW_QuillonAds::HideAd() {
    if (spotlightView_ && spotlightView_->ActiveSelf()) {
        spotlightView_->SetActive(false);
        if (_spotlightAd) {
            _spotlightAd->HideAd();
        }
        AdWeaveEvents::RaiseAdEvent(AdType::Spotlight, AdEventType::AdHidden, std::nullopt);
    }
    _isSpotlightReady = false;
}

// The spotlight screen, created under the host's object on first use; none, with an error line,
// when its template is missing.
AW_SpotlightAd* AW_QuillonAds::SpotlightScreen() {
    if (_spotlightAd || !host_) {
        return _spotlightAd.Get();
    }
    // The orientation is read when the screen is built; a screen that already exists is reused
    // whatever the setting says later.
    const std::string path = SpotlightAdTemplatePath(SharedUtils::Settings().GameOrientation);
    engine::GameObject* view = engine::Resources::Instantiate(path);
    AW_SpotlightAd* screen = view != nullptr ? view->GetComponent<AW_SpotlightAd>() : nullptr;
    if (screen == nullptr) {
        // A template without the spotlight component is destroyed again, so failed attempts leave
        // no stray objects behind.
        if (view != nullptr) {
            engine::Destroy(*view);
        }
        Log(fmt::format("No spotlight ad template at \"{0}\"", path),
            SharedUtils::MessageTypes::Error);
        return nullptr;
    }
    view->SetParent(&host_->GetGameObject());
    view->SetActive(false);
    spotlightView_ = view;
    _spotlightAd = screen;
    return screen;
}

void AW_QuillonAds::Start(engine::Routine routine) {
    if (!host_) {
        return;
    }
    const auto& scheduler = engine::Process::Current().Routines();
    // Every request adds a handle, so finished ones are removed first to keep the list from
    // growing with each spotlight shown.
    std::erase_if(routines_, [&](engine::RoutineHandle h) { return !scheduler.IsRunning(h); });
    routines_.push_back(host_->StartRoutine(std::move(routine)));
}

}  // namespace quillon::adweave
