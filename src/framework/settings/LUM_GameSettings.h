#pragma once

#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Selectable.h"
#include "shared/Singleton.h"

namespace quillon::lumen {

class LUM_SFXController;

// The settings panel: music and effects sliders applied to the mixer while it is open, then saved
// or reverted. The first instance survives every scene change; a later one removes its own object.
// The scene binds the panel's controls to the operations below.
class LUM_GameSettings : public shared::SingletonPersistent<LUM_GameSettings> {
public:
    engine::Ref<engine::GameObject> SettingsPanel;
    engine::Ref<engine::Slider> MusicSlider;
    engine::Ref<engine::Slider> SFXSlider;

    // Raised each time the panel closes; one per process.
    static engine::Event<>& OnGameSettingsClosed();

    // The saved levels, onto the sliders and the mixer.
    void Initialize() { LoadStoredValues(); }
    // Shows the panel; `stopTime` sets the kit's pause time scale.
    void OpenSettings(bool stopTime);
    // Slider moved: the level applies at once and is not saved.
    void SetMusicVolume();
    void SetSFXVolume();
    // Graphics quality stays as saved.
    void SetGraphicsQuality() {}
    void SaveSettings();
    void DiscardSettings();
    // Restores the kit's default time scale and hides this panel.
    void CloseSettings();

private:
    void LoadStoredValues();
    // The sound controller, when it is available.
    static LUM_SFXController* SoundController();
};

}  // namespace quillon::lumen
