/*
 * Checks how an audio source keeps time for its main clip and for one-shots, driven by frames
 * rather than by real sound. The fixture puts a fresh source on an object called Speaker, and each
 * test sets a clip, plays it, steps frames and reads the state back. Exact comparisons are used
 * where the source must stand still or report zero; running positions are compared within a
 * tolerance.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioClipPrinter.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "support/TestProcess.h"

namespace {

// Readings lag the clock by up to one frame: a sound started between frames begins with the next.
constexpr double kFrameTolerance = 1.5 / 60.0;

// Long enough that no test here reaches its end, so it stops playing only when a test makes it.
const engine::AudioClip kTheme{"Audio/Theme", 60};
const engine::AudioClip kClick{"Audio/Click", 0.5};
// As long as kClick, so when both play as one-shots the one started later must also end later.
const engine::AudioClip kCoin{"Audio/Coin", 0.5};

class AudioSourceTest : public testing_support::TestProcess {
protected:
    void SetUp() override {
        TestProcess::SetUp();
        source_ = &engine::GameObject::Create("Speaker").AddComponent<engine::AudioSource>();
    }
    engine::AudioSource& Source() { return *source_; }

private:
    engine::AudioSource* source_ = nullptr;
};

// Frames last 1/60 s unscaled. The first frame after Play only starts the clip, so it reads 0, and
// two more give 2/60 s. Had the clip followed game time, the scale of 0.5 would give 1/60 s.
TEST_F(AudioSourceTest, ClipStartsWithTheNextFrameAndAdvancesByItsUnscaledTime) {
    engine::Time::SetTimeScale(0.5);
    RunFrames(1);
    Source().SetClip(kTheme);
    Source().Play();
    RunFrames(1);
    EXPECT_EQ(Source().PlaybackTime(), 0);
    RunFrames(2);
    EXPECT_NEAR(Source().PlaybackTime(), 2.0 / 60.0, 1e-12);
}

TEST_F(AudioSourceTest, ClipPlaysOnUnscaledTimeUntilItEndsOrWraps) {
    struct Case {
        bool loop;
        bool playingAfterEnd;
        double timeAfterEnd;
    };
    // Game time stands still, so any progress must come from unscaled time.
    engine::Time::SetTimeScale(0);
    for (const Case& c : {Case{false, false, 0.0}, Case{true, true, 0.1}}) {
        SCOPED_TRACE(c.loop ? "looping" : "once");
        Source().loop = c.loop;
        Source().SetClip(kClick);
        Source().Play();
        Advance(0.3);
        EXPECT_TRUE(Source().IsPlaying());
        EXPECT_NEAR(Source().PlaybackTime(), 0.3, kFrameTolerance);
        // Now 0.6 s have passed for a 0.5 s clip: a looping one wraps to 0.1 s, the other stops
        // and reads 0.
        Advance(0.3);
        EXPECT_EQ(Source().IsPlaying(), c.playingAfterEnd);
        EXPECT_NEAR(Source().PlaybackTime(), c.timeAfterEnd, kFrameTolerance);
    }
}

TEST_F(AudioSourceTest, PauseHoldsClipAndOneShotsUntilUnPause) {
    Source().SetClip(kTheme);
    Source().Play();
    Source().PlayOneShot(kClick, 0.5f);
    Advance(0.2);
    Source().Pause();
    // Positions are taken after Pause, so the second that follows can be checked for exact
    // equality.
    const double clipAt = Source().PlaybackTime();
    const double oneShotAt = Source().OneShots().at(0).time;
    Advance(1.0);
    EXPECT_FALSE(Source().IsPlaying());
    EXPECT_TRUE(Source().IsPaused());
    EXPECT_EQ(Source().PlaybackTime(), clipAt);
    ASSERT_EQ(Source().OneShots().size(), 1u);
    EXPECT_EQ(Source().OneShots()[0].time, oneShotAt);

    Source().UnPause();
    Advance(0.2);
    EXPECT_TRUE(Source().IsPlaying());
    EXPECT_NEAR(Source().PlaybackTime(), clipAt + 0.2, kFrameTolerance);
    Advance(0.2);  // the one-shot has now played its 0.5 s
    EXPECT_TRUE(Source().OneShots().empty());

    Source().Stop();
    // UnPause resumes only what was paused; after Stop it must not bring the clip back.
    Source().UnPause();
    EXPECT_FALSE(Source().IsPlaying());
    EXPECT_EQ(Source().PlaybackTime(), 0);
}

TEST_F(AudioSourceTest, OneShotsKeepTheirOwnClipAndTimeBesideTheClip) {
    Source().SetClip(kTheme);
    Source().Play();
    Source().PlayOneShot(kClick, 0.5f);
    Advance(0.25);
    Source().PlayOneShot(kCoin);
    Advance(0.1);
    ASSERT_EQ(Source().OneShots().size(), 2u);
    EXPECT_EQ(Source().OneShots()[0].clip, kClick);
    EXPECT_EQ(Source().OneShots()[0].volumeScale, 0.5f);
    EXPECT_NEAR(Source().OneShots()[0].time, 0.35, kFrameTolerance);
    EXPECT_EQ(Source().OneShots()[1].clip, kCoin);
    EXPECT_NEAR(Source().OneShots()[1].time, 0.1, kFrameTolerance);

    Source().SetClip(kCoin);  // stops the clip, not the one-shots
    EXPECT_FALSE(Source().IsPlaying());
    // kClick is now at about 0.55 s, past its 0.5 s, and is dropped; kCoin is at about 0.3 s and
    // remains.
    Advance(0.2);
    ASSERT_EQ(Source().OneShots().size(), 1u);
    EXPECT_EQ(Source().OneShots()[0].clip, kCoin);
}

TEST_F(AudioSourceTest, DisabledSourcePlaysNothingAndDisablingStopsIt) {
    Source().SetClip(kTheme);
    Source().Play();
    Source().PlayOneShot(kClick);
    Source().SetEnabled(false);
    EXPECT_FALSE(Source().IsPlaying());
    EXPECT_TRUE(Source().OneShots().empty());

    Source().Play();
    Source().PlayOneShot(kClick);
    EXPECT_FALSE(Source().IsPlaying());
    EXPECT_TRUE(Source().OneShots().empty());
    EXPECT_EQ(Captured().Count("Can not play a disabled audio source"), 2u);

    // Enabling again does not make up for the Play that was refused while disabled.
    Source().SetEnabled(true);
    RunFrames(1);
    EXPECT_FALSE(Source().IsPlaying());
}

}  // namespace
