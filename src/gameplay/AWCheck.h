#pragma once

#include "platform/engine/Component.h"

namespace lasso {

// Keeps its object shown only when a rewarded video is ready as the object is shown.
class AWCheck : public engine::Component {
public:
    void CheckAW();

protected:
    void OnEnable() override;
};

}  // namespace lasso
