/*
 * Builds the loading screen, a bar with a fill image and a caption, and hands the bar and its fill
 * to the screen component. As in the other scenes, the root stays inactive until these references
 * are set.
 */
#include "framework/scenes/LUM_LoadingScreen.h"
#include "game/MenuScenes.h"
#include "game/MenuViews.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Process.h"
#include "platform/ui/Graphic.h"

namespace lasso {

namespace {

void BuildLoadingScreen() {
    engine::GameObject& root = engine::GameObject::Create("LoadingScreen");
    root.SetActive(false);
    engine::GameObject& canvas = views::AddCanvas(root);
    auto& screen = root.AddComponent<quillon::lumen::LUM_LoadingScreen>();
    engine::GameObject& bar = views::AddView(canvas, "LoadingBar", {0, -400});
    screen.LoadingBar = bar;
    engine::Image& fill = views::AddImage(bar, "Fill", "UI/Loading/BarFill");
    // The bar starts empty; the component receives the image below to work with.
    fill.fillAmount = 0;
    screen.LoadingBarFill = fill;
    views::AddText(canvas, "LoadingText", "Loading ...", {0, -320});
    root.SetActive(true);
}

}  // namespace

void RegisterLoadingScreenScene() {
    engine::Process::Current().Scenes().Register("LoadingScreen", BuildLoadingScreen);
}

}  // namespace lasso
