/*
 * Plays one campaign's video and turns what happens on the screen into spotlight events. Awake
 * finds the video player and connects the handlers, Initialize supplies the campaign they report
 * on, and OnDestroy disconnects them. Before Initialize has run, clicks and video endings are
 * ignored.
 */
#include "networks/AW_SpotlightAd.h"

#include <utility>

#include "networks/CampaignFiles.h"
#include "networks/SpotlightEvents.h"
#include "platform/engine/Application.h"

namespace quillon::adweave {

AW_SpotlightAd::AW_SpotlightAd(SpotlightParts parts)
    : gameTitleText(std::move(parts.gameTitleText)),
      playButton(std::move(parts.playButton)),
      glareObject(std::move(parts.glareObject)) {}

void AW_SpotlightAd::Awake() {
    videoPlayer = GetComponent<engine::sdk::VideoPlayer>();
    if (playButton) {
        playButton->onClick.Subscribe(this, &AW_SpotlightAd::OnPlayClicked);
    }
    if (videoPlayer) {
        videoPlayer->loopPointReached.Subscribe(this, &AW_SpotlightAd::OnVideoEnded);
    }
}

void AW_SpotlightAd::OnDestroy() {
    if (playButton) {
        playButton->onClick.Unsubscribe(this, &AW_SpotlightAd::OnPlayClicked);
    }
    if (videoPlayer) {
        videoPlayer->loopPointReached.Unsubscribe(this, &AW_SpotlightAd::OnVideoEnded);
    }
}

void AW_SpotlightAd::Initialize(const shared::CampaignData& data) {
    // A copy is kept because the handlers run long after this call and need the campaign's link
    // and names.
    campaignData = data;
    if (gameTitleText) {
        gameTitleText->text = data.ProjectName.value_or("");
    }
    if (videoPlayer) {
        videoPlayer->source = engine::sdk::VideoSource::Url;
        videoPlayer->url = data.VideoURL.value_or("");
        videoPlayer->Play();
    }
}

void AW_SpotlightAd::OnPlayClicked() {
    // The link is checked again because Initialize accepts any campaign, and the dereference below
    // needs one to be present.
    if (!campaignData || !campaign_files::IsStoreLink(campaignData->DownloadURL)) {
        return;
    }
    engine::Application::OpenURL(*campaignData->DownloadURL);
    RaiseSpotlightEvent(AdEventType::AdClicked,
                        "Spotlight ad clicked for project Id ({0}) project name ({1})",
                        *campaignData);
}

// Only reports the end; the screen stays visible until HideAd is called or another campaign is
// loaded into it.
void AW_SpotlightAd::OnVideoEnded() {
    if (campaignData) {
        RaiseSpotlightEvent(AdEventType::AdClosed,
                            "Spotlight ad closed for project Id ({0}) project name ({1})",
                            *campaignData);
    }
}

// Raises no event itself; AW_QuillonAds::HideAd does that for the whole screen.
void AW_SpotlightAd::HideAd() {
    if (videoPlayer && videoPlayer->IsPlaying()) {
        videoPlayer->Stop();
    }
    if (glareObject) {
        glareObject->SetActive(true);
    }
    GetGameObject().SetActive(false);
}

}  // namespace quillon::adweave
