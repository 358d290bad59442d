/*
 * Runs one throw at a time, with throwing_ as the lock. Throw swaps the ropes and buttons and
 * starts a timer; TurnOnRopeBtn undoes the swap, called by whichever comes first, the clip's event
 * or that timer.
 */
#include "gameplay/PlayerController.h"

#include <algorithm>

#include "framework/session/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Graphic.h"

namespace lasso {

namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

}  // namespace

void PlayerController::Update() {
    if (engine::Input::GetButtonDown("Throw") && !throwing_ &&
        !quillon::lumen::GameManager::IsPlayInterrupted()) {
        Throw();
    }
}

void PlayerController::Throw() {
    throwing_ = true;
    SetShown(handRope, false);
    SetShown(throwRope, true);
    if (throwRope) {
        if (auto* animator = throwRope->GetComponent<engine::Animator>()) {
            animator->SetTrigger("Throw");
        }
    }
    SetShown(throwBtnPressed, true);
    SetShown(throwBtn, false);
    fallback_ = Invoke([this] { TurnOnRopeBtn(); }, throwLength);
}

void PlayerController::TurnOnRopeBtn() {
    // Without this, the timer of a throw already ended by its clip could cut the next one short.
    StopRoutine(fallback_);
    fallback_ = {};
    throwing_ = false;
    SetShown(handRope, true);
    SetShown(throwRope, false);
    SetShown(throwBtnPressed, false);
    SetShown(throwBtn, true);
}

void PlayerController::UpdateHealthBar(float value) {
    if (fillBar) {
        // A life of 40 fills 0.4 of the bar, and a last hit that takes life to -5 shows as empty.
        fillBar->fillAmount = std::clamp(value / 100.0f, 0.0f, 1.0f);
    }
}

}  // namespace lasso
