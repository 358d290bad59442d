#pragma once

#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/sdk/VideoPlayer.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "shared/ProjectRecords.h"

namespace quillon::adweave {

// The views of a spotlight screen that its template builds.
struct SpotlightParts {
    engine::Ref<engine::Text> gameTitleText;
    engine::Ref<engine::Button> playButton;
    engine::Ref<engine::GameObject> glareObject;  // may be absent
};

// The cross-promotion spotlight screen: the promoted game's title over its video, with a play
// button that opens the game's store page. Added to its view after the video player.
class AW_SpotlightAd : public engine::Component {
public:
    explicit AW_SpotlightAd(SpotlightParts parts);

    engine::Ref<engine::Text> gameTitleText;
    engine::Ref<engine::Button> playButton;
    engine::Ref<engine::GameObject> glareObject;
    engine::Ref<engine::sdk::VideoPlayer> videoPlayer;
    std::optional<shared::CampaignData> campaignData;

    // Shows the campaign: its title, and its video (VideoURL, the local file) from the start.
    void Initialize(const shared::CampaignData& data);
    // Stops the video and hides the screen.
    void HideAd();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnPlayClicked();
    void OnVideoEnded();
};

}  // namespace quillon::adweave
