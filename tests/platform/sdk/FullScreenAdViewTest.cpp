/*
 * Shows a sandbox ad over a running game and measures whether the game moves. A counting component
 * and the engine's clock stand for the game; Progress reads both before and after a stretch of
 * frames. Both must stand still while the ad is open and run again once it closes, by timer or by
 * click.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/sdk/AdObject.h"
#include "platform/sdk/SandboxAds.h"
#include "platform/ui/UiDriver.h"
#include "support/TestProcess.h"

namespace {

class UpdateCounter : public engine::Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

// A loaded sandbox ad, shown, that counts its closes.
class FullScreenAdViewTest : public testing_support::TestProcess {
protected:
    void SetUp() override {
        TestProcess::SetUp();
        counter_ = &engine::GameObject::Create("Game").AddComponent<UpdateCounter>();
    }

    // The closing time is set before the ad is made and shown. Loading needs time to pass before
    // the ad is ready, and one frame after Show the view must exist.
    void ShowAd(double closeAfter) {
        engine::sdk::AdsConfig().admob.show.closeAfter = closeAfter;
        ad_ = std::make_shared<engine::sdk::AdObject>(engine::sdk::SdkNetwork::AdMob, "unit",
                                                      "Sandbox interstitial", false);
        subscription_ = ad_->OnClosed.Connect([this] { ++closes_; });
        ad_->Load();
        Advance(1);
        ASSERT_TRUE(ad_->IsReady());
        ad_->Show();
        RunFrames(1);
        ASSERT_NE(engine::FindObject("SandboxAd"), nullptr);
    }

    // The game's updates and game time over `seconds` of frames.
    std::pair<int, double> Progress(double seconds) {
        // Differences are taken so that frames run while the ad was loading do not count.
        const int updates = counter_->updates;
        const double time = engine::Time::time();
        Advance(seconds);
        return {counter_->updates - updates, engine::Time::time() - time};
    }

    UpdateCounter* counter_ = nullptr;
    std::shared_ptr<engine::sdk::AdObject> ad_;
    engine::Subscription subscription_;
    int closes_ = 0;
};

TEST_F(FullScreenAdViewTest, TheGameStandsStillUntilTheAdClosesByItsOwnTimer) {
    ShowAd(2);
    EXPECT_EQ(Progress(1.5), std::make_pair(0, 0.0));
    EXPECT_EQ(closes_, 0);
    // Together with the 1.5 seconds above this passes the 2 second limit.
    Advance(1);
    EXPECT_EQ(closes_, 1);
    EXPECT_EQ(engine::FindObject("SandboxAd"), nullptr);
    const auto [updates, time] = Progress(1);
    EXPECT_GE(updates, 59);
    EXPECT_NEAR(time, 1, 0.05);
}

TEST_F(FullScreenAdViewTest, TheCloseButtonStillTakesAClickWhileTheGameStandsStill) {
    // With 0 no timer closes the ad: it is still open after the 10 seconds below.
    ShowAd(0);
    EXPECT_EQ(Progress(10).first, 0);
    EXPECT_EQ(engine::UiDriver::Click("SandboxAd/CloseButton"), engine::UiResult::Done);
    // Checked without running a frame, so the click itself must report the close.
    EXPECT_EQ(closes_, 1);
    EXPECT_GE(Progress(1).first, 59);
}

}  // namespace
