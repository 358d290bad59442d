#pragma once

#include "platform/engine/Component.h"

namespace lasso {

// Hides its own object when called by name ("DeActiveSelfFun") from an animation event or a
// button.
class DeActiveSelf : public engine::Component {
public:
    void DeActiveSelfFun();

protected:
    void Awake() override;
};

}  // namespace lasso
