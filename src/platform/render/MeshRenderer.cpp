/*
 * Replaces a renderer's material lists and resolves the chosen one, falling back to the first.
 */
#include "platform/render/MeshRenderer.h"

namespace engine {

void MeshRenderer::SetMaterials(std::vector<Material> materials) {
    variants = {std::move(materials)};
    variant = 0;
}

const std::vector<Material>& MeshRenderer::Materials() const {
    // Static, so the returned reference outlives the call. With two lists, a `variant` of 5 or -1
    // picks list 0.
    static const std::vector<Material> kNone;
    if (variants.empty()) {
        return kNone;
    }
    const bool inRange = variant >= 0 && static_cast<size_t>(variant) < variants.size();
    return variants[inRange ? static_cast<size_t>(variant) : 0];
}

}  // namespace engine
