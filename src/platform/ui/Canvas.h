#pragma once

#include <glm/vec2.hpp>

#include "platform/engine/Component.h"

namespace engine {

class GameObject;

// Root of a screen of views. Canvases with a higher sorting order are drawn over, and receive
// input before, those with a lower one.
class Canvas : public Component {
public:
    int sortingOrder = 0;
    // The size in canvas units the views are laid out for; scaled to fit the screen.
    glm::vec2 referenceResolution{1920.0f, 1080.0f};
};

// Groups the views below its object: opacity, whether they accept input, and whether the group
// catches input itself (an overlay that blocks what lies under it).
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Whether every group that applies to the object has the setting on: its own group and those
    // above it, up to and including one that ignores its parents.
    static bool Allows(const GameObject& object, bool CanvasGroup::*setting);
    // The opacity the groups that apply to the object give it (1 for none or a null object).
    static float Alpha(const GameObject* object);
};

}  // namespace engine
