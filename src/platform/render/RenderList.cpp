#include "platform/render/RenderList.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/render/MeshRenderer.h"

namespace engine {

std::vector<RenderItem> CollectRenderList() {
    std::vector<RenderItem> items;
    World::VisitAll(false, [&](Component& component) {
        auto* renderer = dynamic_cast<MeshRenderer*>(&component);
        if (renderer != nullptr && renderer->IsActiveAndEnabled() && renderer->mesh &&
            !renderer->Materials().empty()) {
            items.push_back({renderer->GetTransform().LocalToWorld(), renderer->mesh,
                             renderer->Materials().front().color});
        }
        return true;
    });
    return items;
}

}  // namespace engine
