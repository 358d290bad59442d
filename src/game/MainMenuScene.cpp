/*
 * Builds the main menu scene: the store, the main buttons, and the settings, exit, mode, look and
 * loading panels. Most buttons call a method of the one menu component, which also receives
 * references to the panels and to some of the buttons. The root is inactive during the whole
 * build, so the menu starts with its settings and references complete. Settings come from the
 * menus record, or from its defaults if that cannot be read.
 */
#include "framework/menus/LUM_MainMenu.h"
#include "framework/rating/RateSystem.h"
#include "framework/scenes/LUM_FakeLoadingScreen.h"
#include "framework/store/LUM_StoreManager.h"
#include "game/ContentRecords.h"
#include "game/LookBuilder.h"
#include "game/MenuRecords.h"
#include "game/MenuScenes.h"
#include "game/MenuViews.h"
#include "gameplay/CharacterSelect.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Process.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace lasso {

namespace {

using quillon::lumen::LUM_MainMenu;
using MenuAction = void (LUM_MainMenu::*)();

// Creates a button whose click calls the given menu method. It returns the button's object, which
// callers store when the menu needs to refer to it later and otherwise ignore.
engine::GameObject& AddButton(engine::GameObject& parent, const std::string& name,
                              const std::string& label, glm::vec2 position, LUM_MainMenu& menu,
                              MenuAction action) {
    engine::Button& button = views::AddButton(parent, name, label, position);
    button.onClick.Subscribe(&menu, action);
    return button.GetGameObject();
}

// A plain function, because the action belongs to the store and not to the menu. The store is
// looked up at each click, and the click does nothing if there is none.
void OpenStore() {
    if (auto* store = quillon::lumen::LUM_StoreManager::Instance(); store != nullptr) {
        store->OpenStore(false);
    }
}

// The overlay that shows a bar for a moment before the mode or character panel.
void AddFakeLoading(engine::GameObject& canvas, LUM_MainMenu& menu) {
    engine::GameObject& overlay = views::AddPanel(canvas, "LoadingScreen");
    auto& loading = overlay.AddComponent<quillon::lumen::LUM_FakeLoadingScreen>();
    engine::GameObject& bar = views::AddView(overlay, "LoadingBar", {0, -400});
    loading.loadingBar = bar;
    engine::Image& fill = views::AddImage(bar, "Fill", "UI/Loading/BarFill");
    // The overlay's bar starts empty.
    fill.fillAmount = 0;
    loading.loadingBarFill = fill;
    // The menu gets both the overlay object and the component on it.
    menu.LoadingScreen = overlay;
    menu.FakeLoadingScreen = loading;
}

// The look chooser: the default rider and mount next to the optional ones, and its two buttons.
void AddCharacterSelect(engine::GameObject& canvas, LUM_MainMenu& menu) {
    engine::GameObject& panel = views::AddPanel(canvas, "Characterselect");
    const LooksRecord looks = LoadLooks();
    auto& chooser = panel.AddComponent<CharacterSelect>();
    chooser.mainmenu = menu;
    // Both pairs come from the same look records and differ only in name and place, the default
    // pair on the left and the optional one on the right. Passing false for gameplay keeps the
    // saved look from being put on, so all four characters begin in look 0.
    chooser.defaultPlayer = {
        BuildLookCharacter(panel, "DefaultRider", looks.Rider, {-2.5f, 1, 0}, false),
        BuildLookCharacter(panel, "DefaultHorse", looks.Horse, {-1.5f, 0.6f, 0}, false)};
    chooser.optionalPlayer = {
        BuildLookCharacter(panel, "OptionalRider", looks.Rider, {1.5f, 1, 0}, false),
        BuildLookCharacter(panel, "OptionalHorse", looks.Horse, {2.5f, 0.6f, 0}, false)};
    // The lambda captures a reference to the component on the panel, not to a local object, so it
    // stays valid after this function returns. It is needed because SelectCharacter takes an
    // argument, here 0 for the default look, while the other button can subscribe its method
    // directly.
    views::AddButton(panel, "DefaultLookButton", "Default look", {-300, -300})
        .onClick.Subscribe(&chooser, [&chooser] { chooser.SelectCharacter(0); });
    views::AddButton(panel, "RewardedLookButton", "Watch video for this look", {300, -300})
        .onClick.Subscribe(&chooser, &CharacterSelect::RewardedPlayer);
    menu.Characterselect = panel;
}

// Each panel is built with its own buttons and then stored in the menu, whose open and close
// methods are what the buttons call.
void AddPanels(engine::GameObject& canvas, LUM_MainMenu& menu) {
    engine::GameObject& settings = views::AddPanel(canvas, "SettingsScreen");
    AddButton(settings, "CloseButton", "Close", {0, -300}, menu,
              &LUM_MainMenu::CloseSettingsScreen);
    // The rating actions need no menu, so these two buttons subscribe to RateSystem functions
    // directly instead of going through AddButton.
    views::AddButton(settings, "RateButton", "Rate the game", {-150, 0})
        .onClick.Subscribe(&quillon::lumen::RateSystem::ShowRatePopup);
    views::AddButton(settings, "FeedbackButton", "Feedback", {150, 0})
        .onClick.Subscribe(&quillon::lumen::RateSystem::ShowFeedbackPopup);
    menu.SettingsScreen = settings;

    engine::GameObject& exit = views::AddPanel(canvas, "ExitScreen");
    views::AddText(exit, "Question", "Leave the ranch?", {0, 100});
    AddButton(exit, "YesButton", "Yes", {-150, -100}, menu, &LUM_MainMenu::ExitGame);
    AddButton(exit, "NoButton", "No", {150, -100}, menu, &LUM_MainMenu::CloseExitScreen);
    menu.ExitScreen = exit;

    engine::GameObject& modes = views::AddPanel(canvas, "ModeSelection");
    // Starts the same action as the main "Play" button, so levels can be reached with or without
    // this panel; the survival button is doubled in the same way.
    AddButton(modes, "LevelModeButton", "Levels", {-200, 0}, menu, &LUM_MainMenu::PlayLevelsMode);
    AddButton(modes, "SurvivalModeButton", "Survival", {200, 0}, menu,
              &LUM_MainMenu::PlaySurvivalMode);
    menu.ModeSelection = modes;
    AddCharacterSelect(canvas, menu);
    AddFakeLoading(canvas, menu);
}

void BuildMainMenu() {
    const MainMenuRecord settings =
        LoadContent<MenusRecord>(kMenusPath).value_or(MenusRecord{}).MainMenu;
    // The store is built ahead of the menu and is not handed to it; OpenStore finds it through its
    // instance.
    BuildStore();
    engine::GameObject& root = engine::GameObject::Create("MainMenu");
    // Everything up to the last line of this function runs with the root inactive, so a new field
    // or view belongs before the activation.
    root.SetActive(false);
    engine::GameObject& canvas = views::AddCanvas(root);
    auto& menu = root.AddComponent<LUM_MainMenu>();
    menu.NextScene = settings.NextScene;
    menu.EnableLoadingScreen = settings.EnableLoadingScreen;
    menu.SurvivalModeScene = settings.SurvivalModeScene;

    views::AddImage(canvas, "Title", "UI/Menu/Title", {0, 380}).SetNativeSize();
    AddButton(canvas, "PlayButton", "Play", {0, 100}, menu, &LUM_MainMenu::PlayLevelsMode);
    // This has to be a reference: the button objects assigned through it below are stored in the
    // menu itself.
    auto& ui = menu.MainMenuUI;
    ui.SurvivalButton = AddButton(canvas, "SurvivalButton", "Survival", {0, 0}, menu,
                                  &LUM_MainMenu::PlaySurvivalMode);
    AddButton(canvas, "ModeButton", "Modes", {0, -100}, menu, &LUM_MainMenu::OpenModeSelection);
    AddButton(canvas, "CharacterselectButton", "Looks", {0, -300}, menu,
              &LUM_MainMenu::Characterselection);
    engine::Button& storeButton = views::AddButton(canvas, "GameStore", "Store", {0, -200});
    // The menu is passed as the subscriber although the handler does not use it.
    storeButton.onClick.Subscribe(&menu, OpenStore);
    ui.GameStore = storeButton.GetGameObject();
    AddButton(canvas, "SettingsButton", "Settings", {-700, 400}, menu,
              &LUM_MainMenu::OpenSettingsScreen);
    ui.ExitScreen =
        AddButton(canvas, "ExitButton", "Exit", {700, 400}, menu, &LUM_MainMenu::OpenExitScreen);
    AddButton(canvas, "ShareButton", "Share", {-700, -400}, menu, &LUM_MainMenu::ShareGame);
    ui.RateUs = AddButton(canvas, "RateUs", "Rate us", {-450, -400}, menu, &LUM_MainMenu::RateGame);
    ui.MoreGames = AddButton(canvas, "MoreGames", "More games", {-200, -400}, menu,
                             &LUM_MainMenu::OpenMoreGames);
    AddButton(canvas, "PrivacyButton", "Privacy", {200, -400}, menu,
              &LUM_MainMenu::PrivacyDialogue);
    ui.Reset = AddButton(canvas, "Reset", "Reset", {450, -400}, menu, &LUM_MainMenu::ResetGame);
    // Comes before the activation below, so the menu already holds all its panels when it starts.
    AddPanels(canvas, menu);
    root.SetActive(true);
}

}  // namespace

void RegisterMainMenuScene() {
    engine::Process::Current().Scenes().Register("MainMenu", BuildMainMenu);
}

}  // namespace lasso
