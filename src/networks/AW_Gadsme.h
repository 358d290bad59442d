#pragma once

#include <string>

#include "mediation/MediationTimings.h"
#include "networks/AW_GadsmeInteraction.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace quillon::adweave {

// Adapter of the in-game ad placement service. The service is not part of this game: its calls
// do nothing, and only the audio-ad repetition and its end on leaving gameplay remain.
class AW_Gadsme : public engine::Component {
public:
    bool continuousAudio = false;
    float adDelay = timings::kAudioAdSeconds;  // seconds between two audio ads
    bool isInitialized = false;
    engine::Ref<AW_GadsmeInteraction> _gadsmeInteraction;

    void Initialize(const engine::GameObject* /*camera*/) {}
    void UpdateCamera(const engine::GameObject* /*camera*/) {}
    void ShowAudioAdSingle() {}
    void ShowAudioContinuous() {}

    // Repeats every adDelay seconds, the moment an audio ad would play, until continuousAudio
    // is cleared.
    engine::Routine AudioAds();
    // Ends the repetition unless the next scene is gameplay.
    void OnSceneChanged(const std::string& current, const std::string& next);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace quillon::adweave
