#pragma once

#include <optional>

#include <glm/vec2.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace quillon::adweave {

// Input side of the in-game ad placement service. That service is not part of this game: the
// component keeps its fields and passes nothing on.
class AW_GadsmeInteraction : public engine::Component {
public:
    std::optional<glm::vec2> pointerEventData;  // screen position of the pointer event passed on
    engine::Ref<engine::Component> raycaster;   // the UI raycaster that finds what was touched
    bool forwardToGadsme = true;
};

}  // namespace quillon::adweave
