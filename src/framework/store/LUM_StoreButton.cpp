/*
 * Fills one offer button from its offer, keeping a copy in virtualData and skipping each view that
 * is not set, so partial layouts work.
 */
#include "framework/store/LUM_StoreButton.h"

#include <string>

#include "platform/ui/Graphic.h"

namespace quillon::lumen {

void LUM_StoreButton::Initialize(const VirtualItem& data) {
    virtualData = data;
    if (UIReferences.Name) {
        UIReferences.Name->text = data.Name;
    }
    if (UIReferences.Icon) {
        UIReferences.Icon->sprite = data.Icon;
    }
    if (UIReferences.Price) {
        UIReferences.Price->text = std::to_string(data.ItemToUse.Amount);
    }
}

}  // namespace quillon::lumen
