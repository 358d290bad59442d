/*
 * Builds the gameplay screen in code: the heads-up display, the pause, briefing and end panels,
 * and the tutorial cards. BuildGamePlayCanvas creates the canvas and stores references to its
 * views in the controller, which later fills and shows them. Clicks travel the other way, through
 * buttons subscribed to the controller's methods. Tutorial cards are a separate step that looks up
 * the finished canvas by name, so it has to come second.
 */
#include "game/GamePlayCanvas.h"

#include <string>

#include "framework/level/CatchRules.h"
#include "framework/level/LUM_GameController.h"
#include "game/MenuViews.h"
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

constexpr engine::Color kPressedShade{0.6f, 0.6f, 0.6f, 1};
constexpr float kNoticeSeconds = 2;
constexpr engine::Color kTroughShade{0, 0, 0, 0.45f};        // behind the health bar
constexpr engine::Color kCardShade{0.98f, 0.93f, 0.82f, 1};  // parchment
constexpr engine::Color kCardInk{0.30f, 0.18f, 0.08f, 1};

// A small box that covers nothing; hidden until the controller shows it.
engine::GameObject& AddBox(engine::GameObject& canvas, const std::string& name,
                           glm::vec2 position) {
    engine::GameObject& box = views::AddView(canvas, name, position);
    // Hidden by switching the object off, which takes everything placed inside it out of view too.
    box.SetActive(false);
    return box;
}

// Adds the click handler to what views::AddButton makes. The action must be a controller method
// without arguments; buttons that need something else call views::AddButton directly.
engine::Button& AddButton(engine::GameObject& parent, const std::string& name,
                          const std::string& label, glm::vec2 position,
                          LUM_GameController& controller, Action action) {
    engine::Button& button = views::AddButton(parent, name, label, position);
    button.onClick.Subscribe(&controller, action);
    return button;
}

// The retry and home buttons every end panel and the pause screen offer.
void AddRetryAndHome(engine::GameObject& panel, LUM_GameController& controller) {
    // These two sit at -120 and -200, leaving the place at -40 for a panel's own first button,
    // such as Resume or Next.
    AddButton(panel, "RetryButton", "Retry", {0, -120}, controller,
              &LUM_GameController::LoadCurrentLevel);
    AddButton(panel, "HomeButton", "Home", {0, -200}, controller,
              &LUM_GameController::LoadPreviousLevel);
}

void AddHud(engine::GameObject& canvas, LUM_GameController& controller) {
    auto& ui = controller.Interface;
    engine::GameObject& timer = views::AddView(canvas, "GameTimer", {0, 480});
    ui.GameTimer = timer;
    ui.TimerText = views::AddHudText(timer, "TimerText", "00:00");
    ui.ObjectiveText = views::AddHudText(canvas, "ObjectiveText", "", {0, 400}, {1200, 70});

    engine::GameObject& counters = views::AddView(canvas, "Counters", {-800, 300});
    float y = 0;
    // One counter label per catch rule, so a new rule gets its label without a change here.
    for (const quillon::lumen::CatchRule& rule : quillon::lumen::kCatchRules) {
        // The step is taken before the value is used: the first label stands at -50, the second at
        // -100, measured inside the Counters view.
        engine::Text& label =
            views::AddHudText(counters, std::string(rule.kindName) + "Text", "0", {0, y -= 50});
        // Assigns through the returned reference, linking the label to the kind it counts.
        controller.CounterLabel(rule.kind) = label;
    }
    engine::Text& capturedText =
        views::AddHudText(canvas, "CapturedText", "Captured !", {0, 200}, {600, 100});
    capturedText.fontSize = 64;
    engine::GameObject& captured = capturedText.GetGameObject();
    // The notice starts hidden and carries its own two-second limit, so the controller only needs
    // to switch it on.
    captured.AddComponent<HideAfterTime>().time = kNoticeSeconds;
    captured.SetActive(false);
    controller.CapturedText = captured;

    // The bar has no sprite, just the dark trough colour; its Fill child is stretched over the
    // whole of it.
    engine::Image& health = views::AddImage(canvas, "HealthBar", "", {-700, 480});
    health.color = kTroughShade;
    views::AddImage(health.GetGameObject(), "Fill", "UI/Health/BarFill")
        .GetGameObject()
        .GetComponent<engine::RectTransform>()
        ->Stretch();
    // Not bound to a controller method: the press is made available as an input named "Throw" by
    // the InputButton component.
    views::AddButton(canvas, "ThrowButton", "Throw", {800, -400})
        .GetGameObject()
        .AddComponent<InputButton>()
        .buttonName = "Throw";
    // Placed exactly where ThrowButton is and hidden at first, so showing it gives the button a
    // pressed look.
    engine::GameObject& pressed = AddBox(canvas, "ThrowButtonPressed", {800, -400});
    pressed.AddComponent<engine::Image>().color = kPressedShade;
    views::AddLabel(pressed, "Throw");
    AddButton(canvas, "PauseButton", "Pause", {850, 480}, controller,
              &LUM_GameController::PauseGame)
        .GetGameObject()
        .AddComponent<ButtonShortcut>()
        .buttonName = "Pause";
    // Left empty here. BuildTutorialCards finds it by this name and fills it, so the two strings
    // must stay the same.
    views::AddPanel(canvas, "TutorialPanel");
}

// Creates each panel and stores it in the controller's Interface, with buttons that already call
// the controller. rewardLabels fixes how many reward lines exist; none are added later in this
// code.
void AddPanels(engine::GameObject& canvas, LUM_GameController& controller, size_t rewardLabels) {
    auto& ui = controller.Interface;
    engine::GameObject& brief = views::AddPanel(canvas, "LevelBrief");
    ui.LevelBrief = brief;
    engine::Text& briefing = views::AddText(brief, "BriefingText", "", {0, 100}, {1100, 260});
    briefing.fontSize = 44;
    briefing.minFontSize = 28;
    ui.BriefingText = briefing;
    AddButton(brief, "PlayButton", "Play", {0, -120}, controller,
              &LUM_GameController::HideLevelBrief);

    engine::GameObject& pause = views::AddPanel(canvas, "PauseScreen");
    ui.PauseScreen = pause;
    AddButton(pause, "ResumeButton", "Resume", {0, -40}, controller,
              &LUM_GameController::ResumeGame);
    AddRetryAndHome(pause, controller);

    engine::GameObject& complete = views::AddPanel(canvas, "LevelComplete");
    ui.LevelComplete = complete;
    AddButton(complete, "NextButton", "Next", {0, -40}, controller,
              &LUM_GameController::LoadNextLevel);
    AddRetryAndHome(complete, controller);

    engine::GameObject& failed = views::AddPanel(canvas, "LevelFailed");
    ui.LevelFailed = failed;
    // No Next button here, so a failed level offers just a retry or the way home.
    AddRetryAndHome(failed, controller);

    engine::GameObject& gameComplete = views::AddPanel(canvas, "GameComplete");
    ui.GameComplete = gameComplete;
    AddRetryAndHome(gameComplete, controller);

    engine::GameObject& rewards = AddBox(canvas, "RewardsPanel", {0, 150});
    ui.RewardsPanel = rewards;
    // Label j stands 60 units below the one before it: 0, -60, -120. The labels are appended, so
    // building a second canvas for the same controller would leave the first set at the front of
    // the list.
    for (size_t j = 0; j < rewardLabels; ++j) {
        ui.RewardsText.emplace_back(views::AddText(rewards, "RewardsText" + std::to_string(j), "0",
                                                   {0, -60.0f * static_cast<float>(j)}));
    }

    engine::GameObject& reason = AddBox(canvas, "ReasonPanel", {0, 150});
    ui.ReasonPanel = reason;
    // The icon left of the text's box, clear of it.
    engine::Image& icon = views::AddImage(reason, "ReasonIcon", "", {-180, 0});
    // Set after creation because AddImage is given a position but no size.
    icon.GetGameObject().GetComponent<engine::RectTransform>()->sizeDelta = {80, 80};
    ui.ReasonIcon = icon;
    ui.ReasonText = views::AddText(reason, "ReasonText", "");
}

}  // namespace

std::vector<engine::GameObject*> BuildTutorialCards(engine::GameObject& root,
                                                    const TutorialRecord& record) {
    std::vector<engine::GameObject*> cards;
    // Searched from the root, so this must be the root BuildGamePlayCanvas was given. Without the
    // panel the result is an empty list, the same as for a record without cards.
    engine::GameObject* panel = root.Find("Canvas/TutorialPanel");
    if (panel == nullptr) {
        return cards;
    }
    for (size_t i = 0; i < record.Cards.size(); ++i) {
        const TutorialCardRecord& entry = record.Cards[i];
        // Names count from 1 and the list from 0: Card1 comes from record.Cards[0] and is
        // cards[0]. All cards share one position, so they are meant to be seen one at a time.
        engine::GameObject& card = views::AddView(*panel, "Card" + std::to_string(i + 1), {0, 100});
        card.GetComponent<engine::RectTransform>()->sizeDelta = {1000, 320};
        card.AddComponent<engine::Image>().color = kCardShade;
        engine::Text& instruction =
            views::AddText(card, "InstructionText", entry.Instruction, {0, 50}, {920, 180});
        instruction.fontSize = 40;
        instruction.minFontSize = 26;
        instruction.color = kCardInk;
        // No handler is attached here; whoever runs the tutorial has to subscribe to the button.
        views::AddButton(card, "OkButton", entry.ButtonLabel, {0, -100});
        card.SetActive(false);
        // The list keeps the order of the record, so an index finds both the card and its entry.
        // The pointers do not own the cards, which belong to the panel.
        cards.push_back(&card);
    }
    return cards;
}

void BuildGamePlayCanvas(engine::GameObject& root, LUM_GameController& controller,
                         size_t rewardLabels) {
    // The name is part of the path BuildTutorialCards searches for.
    engine::GameObject& canvas = root.CreateChild("Canvas");
    canvas.AddComponent<engine::RectTransform>().Stretch();
    canvas.AddComponent<engine::Canvas>();
    AddHud(canvas, controller);
    AddPanels(canvas, controller, rewardLabels);
}

}  // namespace lasso
