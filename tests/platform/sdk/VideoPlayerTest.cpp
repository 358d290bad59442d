/*
 * Drives a VideoPlayer through simulated time and checks when it ends, loops, stops or refuses to
 * play. Player() first sets the sandbox clip length to 2 seconds, then writes a small text file as
 * the clip and subscribes to both events, so the tests read ends_ and error_ after advancing the
 * clock.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/io/AtomicFile.h"
#include "platform/sdk/SandboxAds.h"
#include "platform/sdk/VideoPlayer.h"
#include "support/TestProcess.h"

namespace {

using engine::sdk::VideoPlayer;

class VideoPlayerTest : public testing_support::TestProcess {
protected:
    VideoPlayer& Player(bool looping = false) {
        engine::sdk::AdsConfig().video.length = 2;
        const auto file = DataFolder() / "clip.mp4";
        EXPECT_TRUE(engine::WriteFileAtomically(file, "clip"));
        auto& player = engine::GameObject::Create("Screen").AddComponent<VideoPlayer>();
        player.source = engine::sdk::VideoSource::Url;
        player.url = file.string();
        player.isLooping = looping;
        player.loopPointReached.Subscribe(&player, [this] { ++ends_; });
        player.errorReceived.Subscribe(&player, [this](const std::string& e) { error_ = e; });
        return player;
    }

    int ends_ = 0;
    std::string error_;
};

TEST_F(VideoPlayerTest, ReportsTheEndOnceAfterItsLengthOfUnscaledTime) {
    VideoPlayer& player = Player();
    engine::Time::SetTimeScale(0.01);  // a paused game does not hold the video
    player.Play();
    // 1.9 s falls short of the 2 s length and the next 0.2 s passes it. At a scale of 0.01, scaled
    // time would have reached just 0.021 s.
    Advance(1.9);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_EQ(ends_, 0);
    Advance(0.2);
    EXPECT_EQ(ends_, 1);
    EXPECT_FALSE(player.IsPlaying());
    Advance(5);
    EXPECT_EQ(ends_, 1);
}

TEST_F(VideoPlayerTest, ALoopingVideoReportsEveryPass) {
    VideoPlayer& player = Player(true);
    player.Play();
    // Two full passes take 4 s, so the third has just begun.
    Advance(4.1);
    EXPECT_EQ(ends_, 2);
    EXPECT_TRUE(player.IsPlaying());
}

TEST_F(VideoPlayerTest, StopsWhenItsObjectIsDeactivated) {
    VideoPlayer& player = Player();
    player.Play();
    player.GetGameObject().SetActive(false);
    // Reactivating does not resume playback: 3 s would be enough for the clip to end.
    player.GetGameObject().SetActive(true);
    Advance(3);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(ends_, 0);
}

TEST_F(VideoPlayerTest, AMissingFileIsAnErrorAndPlaysNothing) {
    VideoPlayer& player = Player();
    player.url = (DataFolder() / "missing.mp4").string();
    player.Play();
    // No time has passed since Play(), so the failure is reported during the call itself.
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(error_, "Cannot play " + player.url);
    Advance(3);
    EXPECT_EQ(ends_, 0);
}

}  // namespace
