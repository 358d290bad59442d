/*
 * Works out how nested CanvasGroups affect one object by walking from it up through its parents.
 * Both walks stop after a group with ignoreParentGroups, whose own values still count.
 */
#include "platform/ui/Canvas.h"

#include "platform/engine/GameObject.h"

namespace engine {

bool CanvasGroup::Allows(const GameObject& object, bool CanvasGroup::*setting) {
    for (const GameObject* node = &object; node != nullptr; node = node->Parent()) {
        if (const auto* group = node->GetComponent<CanvasGroup>(); group != nullptr) {
            if (!(group->*setting)) {
                return false;
            }
            if (group->ignoreParentGroups) {
                break;
            }
        }
    }
    return true;
}

float CanvasGroup::Alpha(const GameObject* object) {
    float alpha = 1;
    for (const GameObject* node = object; node != nullptr; node = node->Parent()) {
        if (const auto* group = node->GetComponent<CanvasGroup>(); group != nullptr) {
            // Opacities multiply: a group at 0.5 inside another at 0.5 gives 0.25.
            alpha *= group->alpha;
            if (group->ignoreParentGroups) {
                break;
            }
        }
    }
    return alpha;
}

}  // namespace engine
