/*
 * Exercises the settings panel together with the sound mixer, the saved data and the time scale.
 * The fixture writes known volumes to the save file first, then builds the sound object and the
 * panel, so that initializing the panel carries those volumes to the sliders and the mixer. Tests
 * move the sliders, which run the panel's handlers, then close the panel by one of its ways out
 * and compare sliders, mixer, SaveData and file. A relaunch at the end of the close test shows
 * what really reached the disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "framework/save/LUM_SaveSystem.h"
#include "framework/save/SaveData.h"
#include "framework/session/GameManager.h"
#include "framework/settings/LUMSettings.h"
#include "framework/settings/LUM_GameSettings.h"
#include "framework/sound/SoundFixture.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/io/AtomicFile.h"
#include "support/TestProcess.h"

using quillon::lumen::GameManager;
using quillon::lumen::LUM_GameSettings;
using quillon::lumen::LUM_SaveSystem;
using quillon::lumen::LUM_SFXController;
using quillon::lumen::LUMSettings;
using quillon::lumen::SaveData;
using namespace sound_test;

namespace {

// The saved pair differs from the 0.3 and 0.2 that the tests move the sliders to, so a reverted
// volume cannot pass for a kept one.
constexpr float kSavedMusic = 0.8f;
constexpr float kSavedSFX = 0.6f;

// The handler takes no argument, so the new value is dropped here and the panel has to read it
// from its own slider field. The lambda holds the panel by reference, so the panel must still
// exist whenever the slider moves.
engine::Slider& AddSlider(engine::GameObject& panel, const std::string& name,
                          LUM_GameSettings& settings, void (LUM_GameSettings::*moved)()) {
    auto& slider = panel.CreateChild(name).AddComponent<engine::Slider>();
    slider.onValueChanged.Subscribe(
        &settings, std::function<void(float)>([&settings, moved](float) { (settings.*moved)(); }));
    return slider;
}

// The settings panel as a scene builds it: hidden, its sliders bound to the panel.
LUM_GameSettings& CreateSettingsPanel() {
    engine::GameObject& object = engine::GameObject::Create("GameSettings");
    auto& settings = object.AddComponent<LUM_GameSettings>();
    settings.SettingsPanel = object;
    settings.MusicSlider =
        AddSlider(object, "MusicSlider", settings, &LUM_GameSettings::SetMusicVolume);
    settings.SFXSlider = AddSlider(object, "SFXSlider", settings, &LUM_GameSettings::SetSFXVolume);
    // Hidden last, once both sliders are in place; OpenSettings is what makes the object active
    // again.
    object.SetActive(false);
    return settings;
}

class LUM_GameSettingsTest : public testing_support::TestProcess {
protected:
    void SetUp() override {
        TestProcess::SetUp();
        // InitializeGame comes before SaveData is touched, here as well as after a relaunch.
        GameManager::Instance().InitializeGame();
        SaveData::Instance()->MusicVolume = kSavedMusic;
        SaveData::Instance()->SFXVolume = kSavedSFX;
        LUM_SaveSystem::SaveProgress();
        // Taken after SaveProgress, so a later read equals it only while nobody has written other
        // contents.
        savedFile_ = ReadSaveFile();
        // The sound object has to exist before Initialize, because the first test expects the
        // saved volumes on the mixer before a slider has moved.
        sound_ = &CreateSoundController();
        settings_ = &CreateSettingsPanel();
        settings_->Initialize();
        closedSubscription_ =
            LUM_GameSettings::OnGameSettingsClosed().Connect([this] { ++closed_; });
    }

    // Reads the file again on each call, so two results compare its contents at two moments.
    std::optional<std::string> ReadSaveFile() const {
        return engine::ReadWholeFile(DataFolder() / "SaveData.sav");
    }
    // The volumes a new run reads from the save file.
    std::pair<float, float> SavedVolumes() {
        Relaunch();
        GameManager::Instance().InitializeGame();
        return {SaveData::Instance()->MusicVolume, SaveData::Instance()->SFXVolume};
    }

    LUM_GameSettings& Settings() { return *settings_; }
    LUM_SFXController& Sound() { return *sound_; }
    // Setting a value goes through onValueChanged, so each call also runs the panel's handler and
    // changes the mixer.
    void MoveSliders(float music, float sfx) {
        Settings().MusicSlider->SetValue(music);
        Settings().SFXSlider->SetValue(sfx);
    }

    std::optional<std::string> savedFile_;
    int closed_ = 0;
    engine::Subscription closedSubscription_;

private:
    LUM_SFXController* sound_ = nullptr;
    LUM_GameSettings* settings_ = nullptr;
};

TEST_F(LUM_GameSettingsTest, MovingASliderPreviewsOnTheMixerWithoutSaving) {
    // Nothing has been opened or moved yet: these values come from Initialize alone.
    EXPECT_EQ(Settings().MusicSlider->Value(), kSavedMusic);
    EXPECT_EQ(MixerValue(Sound(), LUM_SFXController::kSFXVolume), kSavedSFX);
    Settings().OpenSettings(false);
    MoveSliders(0.3f, 0.2f);
    EXPECT_EQ(MixerValue(Sound(), LUM_SFXController::kMusicVolume), 0.3f);
    EXPECT_EQ(MixerValue(Sound(), LUM_SFXController::kSFXVolume), 0.2f);
    // The preview stops at the mixer. Both the SaveData in memory and the file keep the old
    // volumes until a save.
    EXPECT_EQ(SaveData::Instance()->MusicVolume, kSavedMusic);
    EXPECT_EQ(ReadSaveFile(), savedFile_);
}

// One way to close the panel, as a pointer to member, with the volumes expected after it.
struct CloseCase {
    const char* name;
    void (LUM_GameSettings::*close)();
    float music;  // slider, mixer and file afterwards
    float sfx;
};

// GoogleTest finds this by argument lookup and prints the name in failure messages instead of the
// raw bytes of the struct.
void PrintTo(const CloseCase& c, std::ostream* out) {
    *out << c.name;
}

class LUM_GameSettingsCloseTest : public LUM_GameSettingsTest,
                                  public testing::WithParamInterface<CloseCase> {};

TEST_P(LUM_GameSettingsCloseTest, SaveKeepsTheSlidersAndDiscardRevertsThem) {
    const CloseCase& c = GetParam();
    Settings().OpenSettings(false);
    MoveSliders(0.3f, 0.2f);
    (Settings().*c.close)();
    EXPECT_FALSE(Settings().GetGameObject().ActiveSelf());
    // Exactly one closed event, whichever way the panel was closed.
    EXPECT_EQ(closed_, 1);
    EXPECT_EQ(Settings().MusicSlider->Value(), c.music);
    EXPECT_EQ(Settings().SFXSlider->Value(), c.sfx);
    EXPECT_EQ(MixerValue(Sound(), LUM_SFXController::kMusicVolume), c.music);
    EXPECT_EQ(MixerValue(Sound(), LUM_SFXController::kSFXVolume), c.sfx);
    // Checked last because it relaunches the process, while the checks above need the live panel
    // and mixer.
    EXPECT_EQ(SavedVolumes(), std::make_pair(c.music, c.sfx));
}

// The last argument turns the case name into the test's suffix, as in
// SaveKeepsTheSlidersAndDiscardRevertsThem/Save.
INSTANTIATE_TEST_SUITE_P(
    Close, LUM_GameSettingsCloseTest,
    testing::Values(CloseCase{"Save", &LUM_GameSettings::SaveSettings, 0.3f, 0.2f},
                    CloseCase{"Discard", &LUM_GameSettings::DiscardSettings, kSavedMusic,
                              kSavedSFX}),
    [](const testing::TestParamInfo<CloseCase>& param) { return std::string(param.param.name); });

TEST_F(LUM_GameSettingsTest, OpeningStopsTimeOnlyWhenAskedAndClosingRestoresTheDefault) {
    for (bool stopTime : {false, true}) {
        SCOPED_TRACE(stopTime ? "stop time" : "keep time");
        // Set again on each pass, since closing the panel in the pass before left the default
        // scale behind.
        engine::Time::SetTimeScale(0.5);
        // Clearing the clip first makes the check below prove that this very call played the
        // button sound.
        Sound().SFXAudioSource->SetClip(std::nullopt);
        Settings().OpenSettings(stopTime);
        EXPECT_TRUE(Settings().GetGameObject().ActiveSelf());
        EXPECT_EQ(Sound().SFXAudioSource->Clip(), kButtonPress);
        EXPECT_DOUBLE_EQ(engine::Time::timeScale(),
                         stopTime ? LUMSettings::GetPauseTimeScale() : 0.5);

        Sound().SFXAudioSource->SetClip(std::nullopt);
        Settings().CloseSettings();
        // Closing sets the default scale and does not go back to the 0.5 that was in force before
        // opening.
        EXPECT_DOUBLE_EQ(engine::Time::timeScale(), LUMSettings::GetDefaultTimeScale());
        EXPECT_TRUE(Sound().SFXAudioSource->IsPlaying());
        EXPECT_EQ(Sound().SFXAudioSource->Clip(), kButtonPress);
        EXPECT_FALSE(Settings().GetGameObject().ActiveSelf());
    }
    // One event for each of the two passes.
    EXPECT_EQ(closed_, 2);
}

}  // namespace
