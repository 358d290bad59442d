/*
 * Runs the cards as a cycle of clicks and delays. Once play is under way, the set-up records where
 * each target belongs and hides the cards. QueueInstruction then clears the screen, advances count
 * and starts the delay, after which ShowCard reveals the card with that number. Its button calls
 * QueueInstruction again, while pending_ and finished_ reject clicks during a delay and after the
 * end.
 */
#include "gameplay/GameTutorial.h"

#include "framework/session/GameManager.h"
#include "framework/settings/LUMSettings.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Selectable.h"

namespace lasso {

namespace {

using quillon::lumen::LUMSettings;

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

}  // namespace

GameTutorial::GameTutorial() : TimeScale(LUMSettings::GetDefaultTimeScale()) {}

void GameTutorial::Start() {
    StartRoutine(Begin());
}

engine::Routine GameTutorial::Begin() {
    engine::WaitUntil inPlay{[] { return !quillon::lumen::GameManager::IsPlayInterrupted(); }};
    // Skips the wait when play is already under way.
    if (!inPlay.predicate()) {
        co_await inPlay;
    }
    Initialise();
    QueueInstruction();
}

void GameTutorial::Initialise() {
    SetShown(TutorialPanel, false);
    for (Tutorial& card : Instructions) {
        if (card.Instruction) {
            if (auto* button = card.Instruction->GetComponentInChildren<engine::Button>(true)) {
                button->onClick.Subscribe(this, &GameTutorial::QueueInstruction);
            }
        }
        SetShown(card.Instruction, false);
        if (card.TargetObject) {
            // Read before any card is shown, because a lifted target hangs under the panel and no
            // longer tells its own place.
            card.ParentCache = card.TargetObject->Parent();
            card.SiblingCache = card.TargetObject->SiblingIndex();
        }
    }
}

void GameTutorial::QueueInstruction() {
    if (pending_ || finished_) {
        return;
    }
    // The card's time scale ends with the card, so the delay before the next one runs at the
    // default scale.
    engine::Time::SetTimeScale(LUMSettings::GetDefaultTimeScale());
    PutTargetsBack();
    SetShown(TutorialPanel, false);
    for (const Tutorial& card : Instructions) {
        SetShown(card.Instruction, false);
    }
    // With two cards, the first call and the first click raise count to 1 and 2, and the second
    // click lands here. An empty list completes the objective at once.
    if (count == static_cast<int32_t>(Instructions.size())) {
        finished_ = true;
        quillon::lumen::GameManager::Instance().ObjectiveComplete();
        return;
    }
    ++count;
    pending_ = true;
    StartRoutine(ShowNext(count));
}

void GameTutorial::PutTargetsBack() {
    for (const Tutorial& card : Instructions) {
        if (card.TargetObject && card.ParentCache) {
            card.TargetObject->SetParent(card.ParentCache.Get(), false);
            // Back in its own place too, so it does not end up drawn over later panels.
            card.TargetObject->SetSiblingIndex(card.SiblingCache);
        }
    }
}

engine::Routine GameTutorial::ShowNext(int32_t card) {
    co_await engine::WaitForSeconds{InstructionDelay};
    ShowCard(card);
}

void GameTutorial::ShowCard(int32_t card) {
    pending_ = false;
    SetShown(TutorialPanel, true);
    engine::Time::SetTimeScale(TimeScale);
    for (const Tutorial& entry : Instructions) {
        // Cards are matched by QueueID, not by list position. The IDs must cover 1 to the number
        // of cards, or a step brings up the panel with no card to close.
        const bool shown = entry.QueueID == card;
        SetShown(entry.Instruction, shown);
        if (shown && entry.TargetObject && TutorialPanel) {
            entry.TargetObject->SetParent(TutorialPanel.Get(), false);
        }
    }
}

void GameTutorial::SpecifyIndex() {
    for (size_t i = 0; i < Instructions.size(); ++i) {
        Instructions[i].QueueID = static_cast<int32_t>(i) + 1;
    }
}

}  // namespace lasso
