/*
 * Runs the timed audio-ad loop of AW_Gadsme and ends it when the active scene changes to one other
 * than gameplay, listening only while the component is enabled.
 */
#include "networks/AW_Gadsme.h"

#include "platform/engine/Process.h"

namespace quillon::adweave {
namespace {

constexpr std::string_view kGameplayScene = "GamePlay";

engine::Event<const std::string&, const std::string&>& SceneChanges() {
    return engine::Process::Current().Scenes().activeSceneChanged;
}

}  // namespace

engine::Routine AW_Gadsme::AudioAds() {
    continuousAudio = true;
    while (continuousAudio) {
        co_await engine::WaitForSeconds{adDelay};
        ShowAudioAdSingle();
    }
}

void AW_Gadsme::OnSceneChanged(const std::string& /*current*/, const std::string& next) {
    if (next != kGameplayScene) {
        continuousAudio = false;
        // Clearing the flag alone would let a wait in progress finish and call ShowAudioAdSingle
        // once more.
        StopAllRoutines();
    }
}

void AW_Gadsme::OnEnable() {
    SceneChanges().Subscribe(this, &AW_Gadsme::OnSceneChanged);
}

void AW_Gadsme::OnDisable() {
    SceneChanges().Unsubscribe(this, &AW_Gadsme::OnSceneChanged);
}

}  // namespace quillon::adweave
