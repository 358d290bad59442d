#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace lasso {

// An on-screen control for a named input button: a click on the object's Button presses it
// for one frame.
class InputButton : public engine::Component {
public:
    std::string buttonName;

protected:
    void Awake() override;

private:
    void Pressed();
};

}  // namespace lasso
