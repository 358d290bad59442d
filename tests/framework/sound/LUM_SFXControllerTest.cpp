/*
 * Tests the sound controller: its single instance, the music loop across scene loads, the
 * cross-fade, the one-shot cues and the mixer volumes. Two tests create their controllers
 * themselves, because they check how a later one gives way to the first; the others use the one
 * that the fixture builds on first use. Time moves only as a test advances it, so playback
 * positions and fade volumes can be checked at chosen moments.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "framework/session/GameManager.h"
#include "framework/sound/LUM_SFXController.h"
#include "framework/sound/SoundFixture.h"
#include "platform/audio/AudibleSounds.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Process.h"
#include "platform/engine/Time.h"
#include "support/TestProcess.h"

using quillon::lumen::GameManager;
using quillon::lumen::LUM_SFXController;
using quillon::lumen::SoundType;
using namespace sound_test;

namespace {

// Length of one frame at 60 frames a second, used as slack where a change may land a frame or two
// late.
constexpr double kFrame = 1.0 / 60.0;

// A menu scene's controller: asks for the menu music on its first frame.
class MenuScene : public engine::Component {
protected:
    void Start() override {
        // Instance() is null when no controller lives, so availability is asked first.
        if (GameManager::Instance().IsSFXControllerAvailable()) {
            LUM_SFXController::Instance()->PlayMusicLoop(SoundType::MenusMusic);
        }
    }
};

// Every menu scene carries the sound object, as the first scene of a run may be any of them.
void BuildMenuScene() {
    // On a second scene load this makes a duplicate that removes itself, and the menu component
    // then talks to the surviving first controller.
    CreateSoundController();
    engine::GameObject::Create("Menu").AddComponent<MenuScene>();
}

class LUM_SFXControllerTest : public testing_support::TestProcess {
protected:
    // Built on first use, so a test that creates its own controllers does not get an extra one
    // that would claim the instance first.
    LUM_SFXController& Sound() {
        if (sound_ == nullptr) {
            sound_ = &CreateSoundController();
        }
        return *sound_;
    }
    engine::AudioSource& Music() { return *Sound().BGAudioSource; }
    engine::AudioSource& Cues() { return *Sound().SFXAudioSource; }

    void LoadScene(const std::string& name) {
        // The load is followed by two frames, after which the tests expect the new scene's Start
        // to have run.
        Process().Scenes().LoadScene(name);
        RunFrames(2);
    }

private:
    LUM_SFXController* sound_ = nullptr;
};

TEST_F(LUM_SFXControllerTest, FirstInstanceIsKeptAndALaterOneRemovesItselfAtOnce) {
    GameManager& session = GameManager::Instance();
    EXPECT_FALSE(session.IsSFXControllerAvailable());
    LUM_SFXController& first = CreateSoundController();
    EXPECT_TRUE(session.IsSFXControllerAvailable());

    LUM_SFXController& second = CreateSoundController();
    // Marked for removal before any frame has run, though the object can still be read at this
    // point.
    EXPECT_TRUE(second.GetGameObject().IsDestroying());
    EXPECT_EQ(LUM_SFXController::Instance(), &first);

    engine::Destroy(first.GetGameObject());
    // Availability ends with the Destroy call itself and does not wait for the frame in which the
    // object goes; the same check after a frame shows that it stays that way.
    EXPECT_FALSE(session.IsSFXControllerAvailable());
    RunFrames(1);
    EXPECT_FALSE(session.IsSFXControllerAvailable());
    EXPECT_EQ(LUM_SFXController::Instance(), nullptr);
}

TEST_F(LUM_SFXControllerTest, MenuMusicStartsOnceAcrossMenuScenesUntilTheLoopStops) {
    Process().Scenes().Register("MainMenu", BuildMenuScene);
    Process().Scenes().Register("LevelSelection", BuildMenuScene);
    LoadScene("MainMenu");
    LUM_SFXController* sound = LUM_SFXController::Instance();
    ASSERT_NE(sound, nullptr);
    engine::AudioSource& music = *sound->BGAudioSource;
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_EQ(music.Clip(), kMenusMusic);
    EXPECT_FLOAT_EQ(music.Volume(), 0.7f);
    // Moves the track a second in, so a position above 1.0 after the next load means it was not
    // restarted.
    Advance(1.0);

    LoadScene("LevelSelection");
    EXPECT_EQ(LUM_SFXController::Instance(), sound);
    // The second scene's own sound object is gone, leaving the controller that came with the first
    // scene.
    EXPECT_EQ(engine::FindObjectsOfType<LUM_SFXController>().size(), 1u);
    EXPECT_GT(music.PlaybackTime(), 1.0);  // the same track runs on
    ASSERT_EQ(engine::AudibleSounds().size(), 1u);
    EXPECT_EQ(engine::AudibleSounds()[0].clip, kMenusMusic);

    sound->StopMusicLoop();
    // Stopping clears Initialized, and the next menu scene starts the music again, from near its
    // beginning.
    EXPECT_FALSE(sound->Initialized);
    LoadScene("MainMenu");
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_LT(music.PlaybackTime(), 0.1);
}

TEST_F(LUM_SFXControllerTest, CrossFadeAtTimeScaleZeroRunsOnRealTime) {
    // At half music level the source volume and the audible volume differ: a source at 0.4 is
    // heard at 0.4 × 0.5 = 0.2.
    Sound().SoundMixer->SetFloat(LUM_SFXController::kMusicVolume, 0.5f);
    Sound().PlayMusicLoop(SoundType::MenusMusic);
    // With game time frozen, a fade that counted scaled time would never move.
    engine::Time::SetTimeScale(0);
    const double gameTime = engine::Time::time();

    Sound().CrossFadeMusicLoop(SoundType::GamePlayMusic);
    EXPECT_FALSE(Sound().Initialized);
    EXPECT_FLOAT_EQ(Music().Volume(), 1.0f);
    Advance(0.25);  // halfway from 1 to GamePlayVolume 0.4
    EXPECT_EQ(Music().Clip(), kMenusMusic);
    // The old track falls by 0.6 in half a second, which is 0.02 for a frame of 1/60 s, so the
    // tolerance allows the reading to be about one frame off.
    EXPECT_NEAR(Music().Volume(), 0.7f, 0.025f);
    Advance(0.25 + 2 * kFrame);  // the old track is done; the new one starts from 0
    EXPECT_EQ(Music().Clip(), kGamePlayMusic);
    EXPECT_TRUE(Music().IsPlaying());
    EXPECT_LT(Music().Volume(), 0.05f);
    Advance(0.25);
    // The new track climbs from 0 to 0.4 over the same half second, so it is at 0.2 halfway.
    EXPECT_NEAR(Music().Volume(), 0.2f, 0.025f);
    Advance(0.25 + 2 * kFrame);
    EXPECT_FLOAT_EQ(Music().Volume(), 0.4f);

    // Further frames must leave the finished fade at its target, without overshoot or a restart.
    RunFrames(10);
    EXPECT_FLOAT_EQ(Music().Volume(), 0.4f);
    ASSERT_EQ(engine::AudibleSounds().size(), 1u);
    EXPECT_EQ(engine::AudibleSounds()[0].source, "SFXController/Music");
    EXPECT_EQ(engine::AudibleSounds()[0].clip, kGamePlayMusic);
    EXPECT_FLOAT_EQ(engine::AudibleSounds()[0].volume, 0.2f);  // × the mixer's music level
    // Game time has not moved at all, so the whole fade ran on real time.
    EXPECT_EQ(engine::Time::time(), gameTime);
}

TEST_F(LUM_SFXControllerTest, EachCuePlaysItsClipAndAMusicCueReplaysTheLastOne) {
    struct Case {
        SoundType cue;
        engine::AudioClip clip;
    };
    // ButtonPressed has to stay last: the music loop further down expects the cue source to replay
    // exactly that clip.
    const std::vector<Case> cases{
        {SoundType::GameSplash, Cue("SplashScreen")},
        {SoundType::LevelComplete, Cue("LevelComplete")},
        {SoundType::LevelFailed, Cue("LevelFailed")},
        {SoundType::CountDown, Cue("CountDown")},
        {SoundType::VirtualItemPurchased, Cue("VirtualItemPurchase")},
        {SoundType::ButtonPressed, kButtonPress},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::ToString(c.cue)));
        Sound().PlaySingleSFX(c.cue);
        EXPECT_EQ(Cues().Clip(), c.clip);
        EXPECT_TRUE(Cues().IsPlaying());
    }
    for (SoundType music : {SoundType::MenusMusic, SoundType::GamePlayMusic}) {
        SCOPED_TRACE(std::string(engine::ToString(music)));
        // The cue clips last half a second, so after a full second the source is silent and any
        // playing seen below comes from the new call.
        Advance(1.0);
        ASSERT_FALSE(Cues().IsPlaying());
        Sound().PlaySingleSFX(music);
        EXPECT_TRUE(Cues().IsPlaying());
        EXPECT_EQ(Cues().Clip(), kButtonPress);
        // Asking for a music type as a cue must not start the music source.
        EXPECT_FALSE(Music().IsPlaying());
    }
}

TEST_F(LUM_SFXControllerTest, MusicLoopPlaysPausesAndStops) {
    // PlayMusicLoop leaves this volume alone for the gameplay track, unlike the cross-fade, which
    // ends at GamePlayVolume.
    Music().SetVolume(0.3f);
    Sound().PlayMusicLoop(SoundType::GamePlayMusic);
    EXPECT_EQ(Music().Clip(), kGamePlayMusic);
    EXPECT_FLOAT_EQ(Music().Volume(), 0.3f);
    EXPECT_FALSE(Sound().Initialized);
    // A type that is not music is ignored here, and the current track stays.
    Sound().PlayMusicLoop(SoundType::LevelComplete);
    EXPECT_EQ(Music().Clip(), kGamePlayMusic);

    Advance(0.5);
    Sound().PauseMusicLoop();
    const double pausedAt = Music().PlaybackTime();
    Advance(0.5);
    EXPECT_FALSE(Music().IsPlaying());
    // Compared exactly, since a paused source must not creep forward at all.
    EXPECT_EQ(Music().PlaybackTime(), pausedAt);
    Sound().ResumMusicLoop();
    Advance(0.5);
    EXPECT_TRUE(Music().IsPlaying());
    // Resuming goes on from the paused position; one and a half frames of slack cover where the
    // last frame falls.
    EXPECT_NEAR(Music().PlaybackTime(), pausedAt + 0.5, 1.5 * kFrame);

    Sound().StopMusicLoop();
    EXPECT_FALSE(Music().IsPlaying());
}

TEST_F(LUM_SFXControllerTest, UnexposedMixerParameterIsReported) {
    // This mixer exposes only the music parameter, so the two setters below take different paths:
    // one changes the value and the other logs a warning.
    Sound().SoundMixer = std::make_shared<engine::AudioMixer>(
        "Other", std::vector<std::pair<std::string, float>>{{"MusicVolume", 1.0f}});
    Sound().SetMusicVolume(0.5f);
    Sound().SetSFXVolume(0.5f);
    EXPECT_EQ(MixerValue(Sound(), LUM_SFXController::kMusicVolume), 0.5f);
    EXPECT_TRUE(Captured().Contains(engine::LogLevel::Warning,
                                    "Sound mixer does not expose the parameter SFXVolume"));
    // The warning must be for the missing parameter alone.
    EXPECT_FALSE(Captured().Contains("parameter MusicVolume"));
}

}  // namespace
