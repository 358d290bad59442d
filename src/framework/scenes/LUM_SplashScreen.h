#pragma once

#include "framework/session/GameTypes.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
class Image;
}

namespace quillon::lumen {

// The first scene's controller: shows the brand's logo, starts the session, seeds the player
// list and, WaitTime seconds of real time later, fades to NextScene.
class LUM_SplashScreen : public engine::Component {
public:
    Scenes NextScene = Scenes::MainMenu;
    float WaitTime = 3;
    engine::Ref<engine::Image> BrandLogo;

    void InitializeController();
    engine::Routine StartGame();
    void LoadNextScene();

protected:
    void Start() override;
};

}  // namespace quillon::lumen
