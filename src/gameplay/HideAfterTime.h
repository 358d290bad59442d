#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace lasso {

// Hides its own object `time` seconds of game time after each time it is shown.
class HideAfterTime : public engine::Component {
public:
    float time = 2;

    void Hide();

protected:
    void OnEnable() override;

private:
    engine::RoutineHandle pending_;
};

}  // namespace lasso
