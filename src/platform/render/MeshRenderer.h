#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace engine {

// Draws a mesh with a list of materials; `variant` picks one of several lists, so a look can
// switch materials by index. A mesh has one part: the first material of the list draws it.
class MeshRenderer : public Component {
public:
    std::shared_ptr<const Mesh> mesh;
    std::vector<std::vector<Material>> variants;
    int variant = 0;

    // One list of materials, the only variant.
    void SetMaterials(std::vector<Material> materials);
    // The list `variant` picks; the first list for an index out of range; empty without lists.
    const std::vector<Material>& Materials() const;
};

}  // namespace engine
