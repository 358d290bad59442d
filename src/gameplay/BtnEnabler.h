#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace lasso {

class PlayerController;

// On the thrown rope: its throw clip's end event "EnableBtn" gives the player back the held
// rope and the throw button.
class BtnEnabler : public engine::Component {
public:
    engine::Ref<PlayerController> player;

    void EnableBtn();

protected:
    void Awake() override;
};

}  // namespace lasso
