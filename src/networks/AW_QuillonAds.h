#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "mediation/AdWeaveServices.h"
#include "networks/AW_SpotlightAd.h"
#include "networks/CampaignDataList.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace quillon::adweave {

// The makers' cross-promotion: keeps the project's campaigns in "CampaignsData.json" in the data
// folder, downloads each campaign's video once into "quillonads/<ProjectId>/<file>", and shows
// them in turn on the spotlight screen. Its routines and its screen belong to the host component
// (the mediation object), which must outlive it or take it along.
class AW_QuillonAds : public ICrossPromotion {
public:
    static constexpr const char* dataFileName = "CampaignsData.json";

    explicit AW_QuillonAds(engine::Component& host);
    ~AW_QuillonAds() override;
    AW_QuillonAds(const AW_QuillonAds&) = delete;
    AW_QuillonAds& operator=(const AW_QuillonAds&) = delete;

    // Loads or creates the cache, merges the project's campaigns and prepares the first one.
    void Initialize() override;
    // The current campaign's video is on disk and not yet shown.
    bool IsSpotlightReady() const override { return _isSpotlightReady; }
    void ShowAd() override;
    void HideAd() override;
    // Prepares the next campaign's video after the given seconds (real time).
    void RequestAd(double delaySeconds) override;

    const CampaignDataList& Campaigns() const { return _campaigns; }
    int SpotlightIndex() const { return _spotlightIndex; }

private:
    engine::Routine RequestAdRoutine(double delay);
    engine::Routine DownloadFile(shared::CampaignData campaign, std::filesystem::path savePath);
    void LoadOrCreateData(const std::vector<shared::CampaignData>& remote);
    std::optional<CampaignDataList> ReadCache();
    void MergeRemoteData(const std::vector<shared::CampaignData>& remote);
    void SaveData();
    void OnSpotlightReady(const std::filesystem::path& localPath);
    AW_SpotlightAd* SpotlightScreen();
    void Start(engine::Routine routine);

    engine::Ref<engine::Component> host_;
    std::filesystem::path _dataFilePath;
    CampaignDataList _campaigns;
    bool _initialized = false;
    int _spotlightIndex = -1;
    bool _requestInQueue = false;
    bool _isSpotlightReady = false;
    engine::Ref<engine::GameObject> spotlightView_;
    engine::Ref<AW_SpotlightAd> _spotlightAd;
    engine::Subscription spotlightClosed_;
    std::vector<engine::RoutineHandle> routines_;
};

}  // namespace quillon::adweave
