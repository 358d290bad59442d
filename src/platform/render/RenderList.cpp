/*
 * Flattens the components of the world into a list of meshes with a matrix and a colour. One visit
 * tests each component's type and passes mesh renderers and line renderers to their own helpers;
 * other types add nothing.
 */
#include "platform/render/RenderList.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"

namespace engine {

namespace {

void AddMesh(const MeshRenderer& renderer, std::vector<RenderItem>& items) {
    if (renderer.mesh && !renderer.Materials().empty()) {
        items.push_back({renderer.GetTransform().LocalToWorld(), renderer.mesh,
                         renderer.Materials().front().color});
    }
}

void AddLine(const LineRenderer& line, std::vector<RenderItem>& items) {
    // Tube takes a radius, hence half the width. Too few distinct points give a tube without
    // indices, which is left out of the list.
    std::shared_ptr<const Mesh> tube = Mesh::Tube(line.points, line.width * 0.5f);
    if (!tube->indices.empty()) {
        // The points are already in world space, so the matrix is the identity and the object's
        // transform plays no part.
        items.push_back({glm::mat4(1.0f), std::move(tube), line.color});
    }
}

}  // namespace

std::vector<RenderItem> CollectRenderList() {
    std::vector<RenderItem> items;
    World::VisitAll(false, [&](Component& component) {
        if (!component.IsActiveAndEnabled()) {
            return true;
        }
        if (const auto* renderer = dynamic_cast<const MeshRenderer*>(&component)) {
            AddMesh(*renderer, items);
        } else if (const auto* line = dynamic_cast<const LineRenderer*>(&component)) {
            AddLine(*line, items);
        }
        return true;
    });
    return items;
}

}  // namespace engine
