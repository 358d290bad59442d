/*
 * Drives the settings panel, with the sliders as the working copy and SaveData as the stored one.
 * Slider moves go straight to the sound controller; saving copies the sliders into the record and
 * writes it, while discarding reloads the record into sliders and mixer. Both routes end in
 * CloseSettings, which restores the time scale and tells listeners. Unbound sliders and an
 * unavailable sound controller are skipped, so the rest still works.
 */
#include "framework/settings/LUM_GameSettings.h"

#include "framework/save/LUM_SaveSystem.h"
#include "framework/save/SaveData.h"
#include "framework/session/GameManager.h"
#include "framework/settings/LUMSettings.h"
#include "framework/sound/LUM_SFXController.h"
#include "platform/engine/Process.h"
#include "platform/engine/Time.h"

namespace quillon::lumen {

namespace {

// Its type picks the entry in the process state, so every caller reaches the same event.
struct ClosedHookSlot {
    engine::Event<> closed;
};

}  // namespace

engine::Event<>& LUM_GameSettings::OnGameSettingsClosed() {
    return engine::Process::Current().State<ClosedHookSlot>().closed;
}

// Availability is asked first, so Instance() is not called without a controller; callers take
// nullptr as silence.
LUM_SFXController* LUM_GameSettings::SoundController() {
    return GameManager::Instance().IsSFXControllerAvailable() ? LUM_SFXController::Instance()
                                                              : nullptr;
}

void LUM_GameSettings::OpenSettings(bool stopTime) {
    if (SettingsPanel) {
        SettingsPanel->SetActive(true);
    }
    if (LUM_SFXController* sound = SoundController(); sound != nullptr) {
        sound->PlaySingleSFX(SoundType::ButtonPressed);
    }
    if (stopTime) {
        // With the default of 0.01, one real second advances scaled time by a hundredth of a
        // second.
        engine::Time::SetTimeScale(LUMSettings::GetPauseTimeScale());
    }
}

void LUM_GameSettings::SetMusicVolume() {
    LUM_SFXController* sound = SoundController();
    if (sound != nullptr && MusicSlider) {
        sound->SetMusicVolume(MusicSlider->Value());
    }
}

void LUM_GameSettings::SetSFXVolume() {
    LUM_SFXController* sound = SoundController();
    if (sound != nullptr && SFXSlider) {
        sound->SetSFXVolume(SFXSlider->Value());
    }
}

// The record must be filled before SaveProgress runs. A slider that is not bound leaves its stored
// level as it was.
void LUM_GameSettings::SaveSettings() {
    if (SaveData* saved = SaveData::Instance(); saved != nullptr) {
        if (MusicSlider) {
            saved->MusicVolume = MusicSlider->Value();
        }
        if (SFXSlider) {
            saved->SFXVolume = SFXSlider->Value();
        }
    }
    LUM_SaveSystem::SaveProgress();  // reports a missing record itself
    CloseSettings();
}

void LUM_GameSettings::DiscardSettings() {
    LoadStoredValues();
    CloseSettings();
}

void LUM_GameSettings::CloseSettings() {
    // Runs even when the panel was opened without stopping time, so a different scale set
    // elsewhere is replaced.
    engine::Time::SetTimeScale(LUMSettings::GetDefaultTimeScale());
    // Listeners run with the time scale already restored and before this object is deactivated.
    OnGameSettingsClosed().Raise();
    if (LUM_SFXController* sound = SoundController(); sound != nullptr) {
        sound->PlaySingleSFX(SoundType::ButtonPressed);
    }
    GetGameObject().SetActive(false);
}

void LUM_GameSettings::LoadStoredValues() {
    if (const SaveData* saved = SaveData::Instance(); saved != nullptr) {
        if (MusicSlider) {
            MusicSlider->SetValue(saved->MusicVolume);
        }
        if (SFXSlider) {
            SFXSlider->SetValue(saved->SFXVolume);
        }
    }
    // The mixer is loaded from the record directly, so it is reverted even when no slider is
    // bound.
    if (LUM_SFXController* sound = SoundController(); sound != nullptr) {
        sound->LoadDefaultVolumes();
    }
}

}  // namespace quillon::lumen
