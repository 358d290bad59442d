/*
 * Checks what the player sees and what the mediation hears when a prepared spotlight ad is shown,
 * clicked, played to its end or hidden. ShowAd uses up the ready campaign, and builds the view
 * from a template if the campaign has a valid store link; otherwise it logs the reason and raises
 * no AdShown. The view is found by its object path and the events are counted from captured log
 * lines, so those counts add up over a whole test. A ready ad is needed before ShowAd has any
 * effect.
 */
#include <gtest/gtest.h>

#include <string>

#include "mediation/AdWeaveEvents.h"
#include "networks/QuillonAdsFixture.h"
#include "platform/engine/Application.h"
#include "platform/engine/Resources.h"
#include "platform/sdk/SandboxAds.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiDriver.h"

namespace {

using namespace networks_test;

constexpr const char* kView = "AdWeave/SpotlightAd";

class AW_SpotlightAdTest : public QuillonAdsFixture {
protected:
    std::string Title() {
        const engine::GameObject* title = engine::FindObject("AdWeave/SpotlightAd/Title");
        return title != nullptr ? title->GetComponent<engine::Text>()->text : "<none>";
    }
    bool ViewActive() {
        const engine::GameObject* view = engine::FindObject(kView);
        // False both before the view is first created and after HideAd has switched it off. Tests
        // that need the view never to have been created compare FindObject with nullptr instead.
        return view != nullptr && view->ActiveInHierarchy();
    }
    std::size_t Events(const char* eventType) {
        return LinesWith(std::string("[ADWEAVE] [") + eventType + "] : [Spotlight]");
    }
};

TEST_F(AW_SpotlightAdTest, ShowsThePreparedCampaignAndTheNextOneWhenItsVideoEnds) {
    engine::sdk::AdsConfig().video.length = 8;  // the next campaign is ready before it ends
    Start({Campaign(4133, "Stampede Valley", VideoURL("stampede.mp4"), "market://details?id=sv"),
           Campaign(4158, "Rodeo Legends", VideoURL("rodeo.mp4"))});
    Ads().ShowAd();  // nothing is ready yet
    EXPECT_EQ(engine::FindObject(kView), nullptr);
    EXPECT_EQ(Events("AdShown"), 0u);

    ASSERT_TRUE(RunUntilReady());
    Ads().ShowAd();
    EXPECT_TRUE(ViewActive());
    EXPECT_EQ(Title(), "Stampede Valley");
    // Showing takes the ready flag while the ad stays on screen; the flag has to be earned again
    // by the next campaign's video.
    EXPECT_FALSE(Ads().IsSpotlightReady());
    EXPECT_TRUE(
        Captured().Contains("[ADWEAVE] [AdShown] : [Spotlight] : Spotlight ad shown for "
                            "project Id (4133) project name (Stampede Valley)"));

    ASSERT_EQ(engine::UiDriver::Click("AdWeave/SpotlightAd/PlayButton"), engine::UiResult::Done);
    EXPECT_EQ(engine::Application::OpenedURLs().back(), "market://details?id=sv");
    EXPECT_TRUE(
        Captured().Contains("[ADWEAVE] [AdClicked] : [Spotlight] : Spotlight ad clicked "
                            "for project Id (4133) project name (Stampede Valley)"));
    EXPECT_TRUE(ViewActive());  // a click leaves it open

    ASSERT_TRUE(RunUntil([this] { return Events("AdClosed") == 1; }));
    EXPECT_TRUE(
        Captured().Contains("[ADWEAVE] [AdClosed] : [Spotlight] : Spotlight ad closed for "
                            "project Id (4133) project name (Stampede Valley)"));
    ASSERT_TRUE(RunUntil([this] { return Title() == "Rodeo Legends"; }));  // replaced when ready
    EXPECT_TRUE(ViewActive());

    Ads().HideAd();
    EXPECT_FALSE(ViewActive());
    EXPECT_EQ(Events("AdHidden"), 1u);
    Ads().HideAd();  // nothing shown: nothing raised
    EXPECT_EQ(Events("AdHidden"), 1u);
}

TEST_F(AW_SpotlightAdTest, HideWhileNothingIsShownOnlyClearsTheReadyFlag) {
    Start({Campaign(1, "One", VideoURL("rodeo.mp4"))});
    ASSERT_TRUE(RunUntilReady());
    // The prepared ad is dropped unseen. No AdHidden follows, because that event belongs to a view
    // that was on screen.
    Ads().HideAd();
    EXPECT_FALSE(Ads().IsSpotlightReady());
    EXPECT_EQ(Events("AdHidden"), 0u);
}

TEST_F(AW_SpotlightAdTest, ACampaignWithoutAStoreLinkIsNotShown) {
    CampaignData noLink = Campaign(1, "No link", VideoURL("rodeo.mp4"));
    noLink.DownloadURL.reset();
    // Two ways to have no usable link: none at all, and one whose scheme is not accepted.
    Start({noLink, Campaign(2, "Script link", VideoURL("stampede.mp4"), "javascript:alert(1)")});
    for (const char* id : {"1", "2"}) {
        ASSERT_TRUE(RunUntilReady());
        Ads().ShowAd();
        EXPECT_EQ(engine::FindObject(kView), nullptr);
        EXPECT_EQ(LinesWith(std::string("[QUILLONADS] Spotlight ad for project Id (") + id +
                            ") has no valid DownloadURL."),
                  1u);
        // The refused ad gives up its ready flag too, so the same campaign is not offered again
        // and the next request moves on to project 2.
        EXPECT_FALSE(Ads().IsSpotlightReady());
        Ads().RequestAd(0);  // the mediation's next show-spotlight call
    }
    EXPECT_EQ(Events("AdShown"), 0u);
}

TEST_F(AW_SpotlightAdTest, NoTemplateLogsAnErrorAndShowsNothing) {
    Start({Campaign(1, "One", VideoURL("rodeo.mp4"))});
    // Cleared after Start and before ShowAd. The ad still becomes ready, since that depends on the
    // video, and the lack of a template shows up when the view is to be built.
    engine::Process::Current().State<engine::TemplateRegistry>().templates.clear();
    ASSERT_TRUE(RunUntilReady());
    Ads().ShowAd();
    EXPECT_EQ(LinesWith("[QUILLONADS] No spotlight ad template at \"QuillonGames/AdWeave/"
                        "QuillonAds/Prefabs/SpotlightAd (Landscape)\""),
              1u);
    EXPECT_EQ(engine::FindObject(kView), nullptr);
    EXPECT_EQ(Events("AdShown"), 0u);
}

}  // namespace
