#pragma once

#include "framework/store/StoreTypes.h"
#include "platform/engine/Component.h"

namespace quillon::lumen {

// One offer button of the store.
class LUM_StoreButton : public engine::Component {
public:
    ButtonUI UIReferences;
    VirtualItem virtualData;

    // Shows the offer's name, icon and price amount.
    void Initialize(const VirtualItem& data);
};

}  // namespace quillon::lumen
