#pragma once

#include <memory>

#include "framework/scenes/LoadingTypes.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
class AsyncOperation;
class GameObject;
class Image;
}  // namespace engine

namespace quillon::lumen {

// The loading scene: waits a moment, loads the session's next scene in the background behind a
// bar or spinner and a medium-rectangle ad, and switches to it once loaded.
class LUM_LoadingScreen : public engine::Component {
public:
    float DelayTime = 3;  // seconds of game time before loading starts
    LoadingTypes LoadingType = LoadingTypes::Bar;
    engine::Ref<engine::GameObject> LoadingBar;
    engine::Ref<engine::Image> LoadingBarFill;
    engine::Ref<engine::GameObject> LoadingIcon;
    std::shared_ptr<engine::AsyncOperation> Async;
    bool LevelLoadComplete = false;

    void InitializeController();
    void InitializeAds();
    engine::Routine StartLevelLoad();
    engine::Routine ActivateLevel();

protected:
    void Start() override;
    void Update() override;

private:
    // The bar's progress, kept here so a spinner-only screen advances the same way.
    void SetFill(float fill);
    float fill_ = 0;
};

}  // namespace quillon::lumen
