/*
 * Checks the list of sounds that can be heard at a given moment. Sources are built under one root
 * object and routed through a shared mixer; the tests then change the volume, mute, pause or
 * active state of a source, or the level of the mixer, and compare the whole list.
 */
#include <gmock/gmock.h>

#include <memory>
#include <string>

#include "platform/audio/AudibleSounds.h"
#include "platform/audio/AudioClipPrinter.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "support/TestProcess.h"

using engine::AudibleSound;
using testing::AllOf;
using testing::ElementsAre;
using testing::Field;
using testing::FloatEq;

namespace {

const engine::AudioClip kTheme{"Audio/Theme", 60};
const engine::AudioClip kClick{"Audio/Click", 0.5};

// Compares volumes with a float tolerance because they are products, such as 0.8 times 0.5.
testing::Matcher<const AudibleSound&> Sound(const std::string& source,
                                            const engine::AudioClip& clip, float volume) {
    return AllOf(Field(&AudibleSound::source, source), Field(&AudibleSound::clip, clip),
                 Field(&AudibleSound::volume, FloatEq(volume)));
}

class AudibleSoundsTest : public testing_support::TestProcess {
protected:
    void SetUp() override {
        TestProcess::SetUp();
        mixer_ = std::make_shared<engine::AudioMixer>(
            "Mixer",
            std::vector<std::pair<std::string, float>>{{"MusicVolume", 0.5f}, {"SFXVolume", 1.0f}});
        root_ = &engine::GameObject::Create("Sound");
    }

    // The list names a source by its path, so one called "Music" appears as "Sound/Music". The
    // parameter selects the mixer level that scales the source.
    engine::AudioSource& AddSource(const std::string& name, const std::string& parameter) {
        auto& source = root_->CreateChild(name).AddComponent<engine::AudioSource>();
        source.outputAudioMixerGroup = engine::AudioMixerGroup{name, mixer_, parameter};
        return source;
    }

    engine::AudioMixer& Mixer() { return *mixer_; }

private:
    std::shared_ptr<engine::AudioMixer> mixer_;
    engine::GameObject* root_ = nullptr;
};

TEST_F(AudibleSoundsTest, MixerExposesOnlyItsParameters) {
    float value = -1;
    EXPECT_FALSE(Mixer().SetFloat("Master", 0.3f));
    EXPECT_FALSE(Mixer().GetFloat("Master", value));
    // A failed read must leave the caller's variable as it was.
    EXPECT_EQ(value, -1);
    EXPECT_TRUE(Mixer().SetFloat("SFXVolume", 0.3f));
    EXPECT_TRUE(Mixer().GetFloat("SFXVolume", value));
    EXPECT_EQ(value, 0.3f);
}

TEST_F(AudibleSoundsTest, ListsWhatPlaysAtSourceVolumeTimesMixerLevel) {
    engine::AudioSource& music = AddSource("Music", "MusicVolume");
    music.SetVolume(0.8f);
    music.SetClip(kTheme);
    music.Play();
    engine::AudioSource& cues = AddSource("Cues", "SFXVolume");
    cues.PlayOneShot(kClick, 0.5f);
    engine::AudioSource& muted = AddSource("Muted", "SFXVolume");
    muted.mute = true;
    muted.PlayOneShot(kClick);
    engine::AudioSource& paused = AddSource("Paused", "SFXVolume");
    paused.SetClip(kTheme);
    paused.Play();
    paused.Pause();
    // The mixer has no "Master" parameter, so no level applies and the sound keeps its own volume
    // of 0.25.
    engine::AudioSource& unrouted = AddSource("Unrouted", "Master");
    unrouted.PlayOneShot(kClick, 0.25f);
    RunFrames(3);

    // Music is heard at 0.8 × 0.5 = 0.4 and the cue at 0.5 × 1. The muted and the paused source
    // are absent, and the rest follow in the order they were created.
    EXPECT_THAT(engine::AudibleSounds(),
                ElementsAre(Sound("Sound/Music", kTheme, 0.4f), Sound("Sound/Cues", kClick, 0.5f),
                            Sound("Sound/Unrouted", kClick, 0.25f)));
    EXPECT_NEAR(engine::AudibleSounds()[0].time, music.PlaybackTime(), 1e-12);

    Mixer().SetFloat("MusicVolume", 0.25f);
    music.SetVolume(1.5f);  // clamped to 1
    cues.GetGameObject().SetActive(false);
    // The new level applies to a sound already playing: 1 × 0.25. The cue disappears along with
    // its inactive object.
    EXPECT_THAT(engine::AudibleSounds(), ElementsAre(Sound("Sound/Music", kTheme, 0.25f),
                                                     Sound("Sound/Unrouted", kClick, 0.25f)));
}

}  // namespace
