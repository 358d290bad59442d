/*
 * Dresses a character by filling the material slots of each part's renderer with the one material
 * its look index selects. In gameplay the index comes from the save at start, while the menu's
 * chooser calls ChangeMaterials directly.
 */
#include "gameplay/CharacterChange.h"

#include <fmt/format.h>

#include "framework/save/SaveData.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/render/MeshRenderer.h"

namespace lasso {

int CharacterChange::RandomLook() {
    // The integer range leaves out its upper bound, so with kLooks at 6 the highest look is 5.
    return engine::Random::Range(1, kLooks);
}

void CharacterChange::AssignRandomMaterials() {
    ChangeMaterials(RandomLook());
}

const engine::Material& CharacterChange::GetMaterialByIndex(const CharacterPart& part, int index) {
    switch (index) {
        case 1:
            return part.materialVariantB;
        case 2:
            return part.materialVariantC;
        case 3:
            return part.materialVariantD;
        case 4:
            return part.materialVariantE;
        case 5:
            return part.materialVariantF;
        default:
            return part.materialVariantA;
    }
}

void CharacterChange::ChangeMaterials(int variantIndex) {
    for (const CharacterPart& part : characterParts) {
        if (!part.meshRenderer) {
            continue;
        }
        // A renderer with three slots gets the same material three times, so its slot count does
        // not change.
        const size_t slots = part.meshRenderer->Materials().size();
        part.meshRenderer->SetMaterials(
            std::vector<engine::Material>(slots, GetMaterialByIndex(part, variantIndex)));
    }
}

void CharacterChange::Start() {
    const auto* save = quillon::lumen::SaveData::Instance();
    // With InGameplay off, a look put on by the menu is not replaced by the saved one.
    if (!InGameplay || save == nullptr) {
        return;
    }
    materialVariantIndex = save->Player;
    ChangeMaterials(materialVariantIndex);
    engine::LogInfo(fmt::format("materialVariantIndex{0}", materialVariantIndex));
}

}  // namespace lasso
