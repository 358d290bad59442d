/*
 * Builds the level selection screen: a grid of numbered level buttons, a highlight, an info panel
 * and the back and next buttons. The menu settings and the level count come from two separate
 * records, and either falls back to an empty one if it cannot be read. The screen component is
 * filled while its root is inactive, and the root is activated once all the views are connected.
 */
#include <string>

#include "framework/menus/LUM_LevelSelection.h"
#include "game/ContentRecords.h"
#include "game/MenuRecords.h"
#include "game/MenuScenes.h"
#include "game/MenuViews.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Process.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace lasso {

namespace {

using quillon::lumen::LUM_LevelSelection;

constexpr int kButtonsPerRow = 5;
constexpr float kColumnWidth = 260;
constexpr float kRowHeight = 160;

// One button per level; each has a hidden "Selected" marker.
void AddLevelButtons(engine::GameObject& panel, LUM_LevelSelection& screen, size_t levels) {
    for (size_t i = 0; i < levels; ++i) {
        // Columns are centred on the panel: with five per row the offsets run from -2 to 2, so x
        // runs from -520 to 520. The seventh button (i = 6) has column 1 and row 1, which puts it
        // at x -260, y -10.
        const auto column = static_cast<float>(i % kButtonsPerRow) - (kButtonsPerRow - 1) / 2.0f;
        const auto row = static_cast<float>(i / kButtonsPerRow);
        engine::Button& button = views::AddButton(panel, std::to_string(i + 1), "",
                                                  {column * kColumnWidth, 150 - row * kRowHeight});
        engine::GameObject& marker =
            views::AddImage(button.GetGameObject(), "Selected", "UI/Levels/Selected")
                .GetGameObject();
        marker.SetActive(false);
        // Markers are added in level order, so the index of a highlight is the index of its level.
        screen.Levelhighlights.emplace_back(marker);
    }
}

void BuildLevelSelection() {
    const LevelSelectionRecord settings =
        LoadContent<MenusRecord>(kMenusPath).value_or(MenusRecord{}).LevelSelection;
    // Counts the catalogue's entries without opening the level files, so an entry gets a button
    // even if its file would not load. An unreadable catalogue gives no buttons.
    const size_t levels =
        LoadContent<LevelCatalogue>(kLevelCataloguePath).value_or(LevelCatalogue{}).Levels.size();
    engine::GameObject& root = engine::GameObject::Create("LevelSelection");
    // Kept inactive so that the component does not start before its settings and views are set.
    root.SetActive(false);
    engine::GameObject& canvas = views::AddCanvas(root);
    auto& screen = root.AddComponent<LUM_LevelSelection>();
    screen.PreviousScene = settings.PreviousScene;
    screen.NextScene = settings.NextScene;
    screen.EnableLoadingScreen = settings.EnableLoadingScreen;
    screen.HighlightOffset = settings.HighlightOffset;
    screen.EnableDynamicLabels = settings.EnableDynamicLabels;
    screen.EnableLevelInfo = settings.EnableLevelInfo;
    screen.LevelInfo = settings.LevelInfo;

    engine::GameObject& panel = views::AddView(canvas, "LevelsPanel", {0, 100});
    screen.LevelsPanel = panel;
    AddLevelButtons(panel, screen, levels);
    engine::Image& highlight = views::AddImage(canvas, "HighlightState", "UI/Levels/Highlight");
    screen.HighlightState = highlight.GetGameObject();
    engine::GameObject& info = views::AddView(canvas, "InfoPanel", {0, -250});
    screen.InfoPanel = info;
    screen.InfoText = views::AddText(info, "InfoText", "", {0, 0}, {900, 80});
    views::AddButton(canvas, "BackButton", "Back", {-700, -420})
        .onClick.Subscribe(&screen, &LUM_LevelSelection::BackButton);
    views::AddButton(canvas, "NextButton", "Next", {700, -420})
        .onClick.Subscribe(&screen, &LUM_LevelSelection::NextButton);
    root.SetActive(true);
}

}  // namespace

void RegisterLevelSelectionScene() {
    engine::Process::Current().Scenes().Register("LevelSelection", BuildLevelSelection);
}

}  // namespace lasso
