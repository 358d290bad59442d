#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace lasso {

// A key for the object's Button: the frame the named input button goes down, the Button is
// clicked as a pointer would click it, so nothing happens while it is hidden, not
// interactable or covered by a panel.
class ButtonShortcut : public engine::Component {
public:
    std::string buttonName;

protected:
    void Update() override;
};

}  // namespace lasso
