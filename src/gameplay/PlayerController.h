#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace engine {
class Image;
}

namespace lasso {

// The rider's throw: "Throw" pressed in play swaps the held rope for the thrown one, starts its
// animation and shows the pressed button until the throw ends (by the clip's end event, or after
// `throwLength` seconds if that event never came). Also shows the mount's life on the health bar.
class PlayerController : public engine::Component {
public:
    engine::Ref<engine::GameObject> handRope;
    engine::Ref<engine::GameObject> throwRope;  // with its animator
    engine::Ref<engine::GameObject> throwBtn;
    engine::Ref<engine::GameObject> throwBtnPressed;
    engine::Ref<engine::Image> fillBar;
    double throwLength = 1;  // seconds: the throw clip's length

    void TurnOnRopeBtn();
    // `value` out of 100, clamped to the bar.
    void UpdateHealthBar(float value);
    bool IsThrowing() const { return throwing_; }

protected:
    void Update() override;

private:
    void Throw();

    bool throwing_ = false;
    engine::RoutineHandle fallback_;
};

}  // namespace lasso
