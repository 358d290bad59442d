#pragma once

#include "framework/scenes/LoadingTypes.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace quillon::lumen {

// An overlay inside a scene that shows a bar or spinner for a fixed time, then reveals a panel.
class LUM_FakeLoadingScreen : public engine::Component {
public:
    float fakeLoadDuration = 3;  // seconds of game time
    LoadingType loadingType = LoadingType::Bar;
    engine::Ref<engine::GameObject> loadingBar;
    engine::Ref<engine::Image> loadingBarFill;
    engine::Ref<engine::GameObject> loadingIcon;
    engine::Ref<engine::GameObject> objectToActivateAfterLoading;
    bool isLoading = false;
    float timer = 0;

    void StartFakeLoading(engine::GameObject* objectToActivate);
    void OnFakeLoadingComplete();

protected:
    void Update() override;
};

}  // namespace quillon::lumen
