/*
 * Builds the splash scene and the long-lived objects that go with it. The sound controller is
 * created before the splash and the initializer after the splash is active, and each is skipped
 * when an instance exists. A failed settings load leaves the record's initial values, a wait of 3
 * and MainMenu next.
 */
#include "framework/scenes/LUM_SplashScreen.h"
#include "framework/session/LUM_Initializer.h"
#include "game/ContentRecords.h"
#include "game/MenuRecords.h"
#include "game/MenuScenes.h"
#include "game/MenuViews.h"
#include "game/SoundControllerBuilder.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Process.h"
#include "platform/ui/Graphic.h"

namespace lasso {

namespace {

void BuildSplashScreen() {
    const SplashRecord settings =
        LoadContent<MenusRecord>(kMenusPath).value_or(MenusRecord{}).SplashScreen;
    CreateSoundController();
    engine::GameObject& root = engine::GameObject::Create("SplashScreen");
    // Kept inactive while the fields are assigned, so the splash does not become active with its
    // own defaults.
    root.SetActive(false);
    engine::GameObject& canvas = views::AddCanvas(root);
    auto& splash = root.AddComponent<quillon::lumen::LUM_SplashScreen>();
    splash.NextScene = settings.NextScene;
    splash.WaitTime = settings.WaitTime;
    splash.BrandLogo = views::AddImage(canvas, "BrandLogo", "", {0, 0});
    root.SetActive(true);
    if (quillon::lumen::LUM_Initializer::Instance() == nullptr) {
        engine::GameObject::Create("Initializer").AddComponent<quillon::lumen::LUM_Initializer>();
    }
}

}  // namespace

void RegisterSplashScreenScene() {
    engine::Process::Current().Scenes().Register("SplashScreen", BuildSplashScreen);
}

}  // namespace lasso
