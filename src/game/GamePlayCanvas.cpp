#include "game/GamePlayCanvas.h"

#include <string>

#include "framework/CatchRules.h"
#include "framework/LUM_GameController.h"
#include "gameplay/ButtonShortcut.h"
#include "gameplay/HideAfterTime.h"
#include "gameplay/InputButton.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace lasso {

namespace {

using quillon::lumen::LUM_GameController;
using Action = void (LUM_GameController::*)();

constexpr engine::Color kPanelShade{0, 0, 0, 0.6f};
constexpr engine::Color kPressedShade{0.6f, 0.6f, 0.6f, 1};
constexpr float kNoticeSeconds = 2;

// A view box: stretched over its parent (a full-screen panel) or a small box at `position`.
engine::GameObject& AddView(engine::GameObject& parent, const std::string& name,
                            bool stretched = false, glm::vec2 position = {0, 0}) {
    engine::GameObject& view = parent.CreateChild(name);
    auto& rect = view.AddComponent<engine::RectTransform>();
    if (stretched) {
        rect.Stretch();
    } else {
        rect.anchoredPosition = position;
        rect.sizeDelta = {240, 60};
    }
    return view;
}

engine::Text& AddText(engine::GameObject& parent, const std::string& name, std::string text,
                      glm::vec2 position = {0, 0}) {
    auto& label = AddView(parent, name, false, position).AddComponent<engine::Text>();
    label.text = std::move(text);
    label.raycastTarget = false;
    return label;
}

// A full-screen panel that covers what lies under it; hidden until the controller shows it.
engine::GameObject& AddPanel(engine::GameObject& canvas, const std::string& name) {
    engine::GameObject& panel = AddView(canvas, name, true);
    panel.AddComponent<engine::Image>().color = kPanelShade;
    panel.SetActive(false);
    return panel;
}

// A small box that covers nothing; hidden until the controller shows it.
engine::GameObject& AddBox(engine::GameObject& canvas, const std::string& name,
                           glm::vec2 position) {
    engine::GameObject& box = AddView(canvas, name, false, position);
    box.SetActive(false);
    return box;
}

engine::Button& AddButton(engine::GameObject& parent, const std::string& name,
                          const std::string& label, glm::vec2 position) {
    engine::GameObject& object = AddView(parent, name, false, position);
    object.AddComponent<engine::Image>();
    AddText(object, "Label", label);
    return object.AddComponent<engine::Button>();
}

engine::Button& AddButton(engine::GameObject& parent, const std::string& name,
                          const std::string& label, glm::vec2 position,
                          LUM_GameController& controller, Action action) {
    engine::Button& button = AddButton(parent, name, label, position);
    button.onClick.Subscribe(&controller, action);
    return button;
}

// The retry and home buttons every end panel and the pause screen offer.
void AddRetryAndHome(engine::GameObject& panel, LUM_GameController& controller) {
    AddButton(panel, "RetryButton", "Retry", {0, -120}, controller,
              &LUM_GameController::LoadCurrentLevel);
    AddButton(panel, "HomeButton", "Home", {0, -200}, controller,
              &LUM_GameController::LoadPreviousLevel);
}

void AddHud(engine::GameObject& canvas, LUM_GameController& controller) {
    auto& ui = controller.Interface;
    engine::GameObject& timer = AddView(canvas, "GameTimer", false, {0, 480});
    ui.GameTimer = timer;
    ui.TimerText = AddText(timer, "TimerText", "00:00");
    ui.ObjectiveText = AddText(canvas, "ObjectiveText", "", {0, 400});

    engine::GameObject& counters = AddView(canvas, "Counters", false, {-800, 300});
    float y = 0;
    for (const quillon::lumen::CatchRule& rule : quillon::lumen::kCatchRules) {
        engine::Text& label =
            AddText(counters, std::string(rule.kindName) + "Text", "0", {0, y -= 50});
        controller.CounterLabel(rule.kind) = label;
    }
    engine::GameObject& captured = AddView(canvas, "CapturedText", false, {0, 200});
    captured.AddComponent<engine::Text>().text = "Captured !";
    captured.AddComponent<HideAfterTime>().time = kNoticeSeconds;
    captured.SetActive(false);
    controller.CapturedText = captured;

    engine::GameObject& health = AddView(canvas, "HealthBar", false, {-700, 480});
    AddView(health, "Fill", true).AddComponent<engine::Image>().raycastTarget = false;
    AddButton(canvas, "ThrowButton", "Throw", {800, -400})
        .GetGameObject()
        .AddComponent<InputButton>()
        .buttonName = "Throw";
    engine::GameObject& pressed = AddBox(canvas, "ThrowButtonPressed", {800, -400});
    pressed.AddComponent<engine::Image>().color = kPressedShade;
    AddText(pressed, "Label", "Throw");
    AddButton(canvas, "PauseButton", "Pause", {850, 480}, controller,
              &LUM_GameController::PauseGame)
        .GetGameObject()
        .AddComponent<ButtonShortcut>()
        .buttonName = "Pause";
    AddPanel(canvas, "TutorialPanel");
}

void AddPanels(engine::GameObject& canvas, LUM_GameController& controller, size_t rewardLabels) {
    auto& ui = controller.Interface;
    engine::GameObject& brief = AddPanel(canvas, "LevelBrief");
    ui.LevelBrief = brief;
    ui.BriefingText = AddText(brief, "BriefingText", "", {0, 100});
    AddButton(brief, "PlayButton", "Play", {0, -120}, controller,
              &LUM_GameController::HideLevelBrief);

    engine::GameObject& pause = AddPanel(canvas, "PauseScreen");
    ui.PauseScreen = pause;
    AddButton(pause, "ResumeButton", "Resume", {0, -40}, controller,
              &LUM_GameController::ResumeGame);
    AddRetryAndHome(pause, controller);

    engine::GameObject& complete = AddPanel(canvas, "LevelComplete");
    ui.LevelComplete = complete;
    AddButton(complete, "NextButton", "Next", {0, -40}, controller,
              &LUM_GameController::LoadNextLevel);
    AddRetryAndHome(complete, controller);

    engine::GameObject& failed = AddPanel(canvas, "LevelFailed");
    ui.LevelFailed = failed;
    AddRetryAndHome(failed, controller);

    engine::GameObject& gameComplete = AddPanel(canvas, "GameComplete");
    ui.GameComplete = gameComplete;
    AddRetryAndHome(gameComplete, controller);

    engine::GameObject& rewards = AddBox(canvas, "RewardsPanel", {0, 150});
    ui.RewardsPanel = rewards;
    for (size_t j = 0; j < rewardLabels; ++j) {
        ui.RewardsText.emplace_back(AddText(rewards, "RewardsText" + std::to_string(j), "0",
                                            {0, -60.0f * static_cast<float>(j)}));
    }

    engine::GameObject& reason = AddBox(canvas, "ReasonPanel", {0, 150});
    ui.ReasonPanel = reason;
    ui.ReasonIcon = AddView(reason, "ReasonIcon", false, {-150, 0}).AddComponent<engine::Image>();
    ui.ReasonText = AddText(reason, "ReasonText", "");
}

}  // namespace

std::vector<engine::GameObject*> BuildTutorialCards(engine::GameObject& root,
                                                    const TutorialRecord& record) {
    std::vector<engine::GameObject*> cards;
    engine::GameObject* panel = root.Find("Canvas/TutorialPanel");
    if (panel == nullptr) {
        return cards;
    }
    for (size_t i = 0; i < record.Cards.size(); ++i) {
        const TutorialCardRecord& entry = record.Cards[i];
        engine::GameObject& card = AddView(*panel, "Card" + std::to_string(i + 1), false, {0, 100});
        card.AddComponent<engine::Image>();
        AddText(card, "InstructionText", entry.Instruction);
        AddButton(card, "OkButton", entry.ButtonLabel, {0, -80});
        card.SetActive(false);
        cards.push_back(&card);
    }
    return cards;
}

void BuildGamePlayCanvas(engine::GameObject& root, LUM_GameController& controller,
                         size_t rewardLabels) {
    engine::GameObject& canvas = root.CreateChild("Canvas");
    canvas.AddComponent<engine::RectTransform>().Stretch();
    canvas.AddComponent<engine::Canvas>();
    AddHud(canvas, controller);
    AddPanels(canvas, controller, rewardLabels);
}

}  // namespace lasso
