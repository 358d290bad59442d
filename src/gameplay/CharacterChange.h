#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/Material.h"

namespace engine {
class MeshRenderer;
}

namespace lasso {

// Puts one of six looks on a character: look 0 is the default, 1 to 5 the alternatives; any
// other index is the default. In gameplay the saved look is put on at the first frame.
class CharacterChange : public engine::Component {
public:
    static constexpr int kLooks = 6;

    struct CharacterPart {
        engine::Ref<engine::MeshRenderer> meshRenderer;
        engine::Material materialVariantA;
        engine::Material materialVariantB;
        engine::Material materialVariantC;
        engine::Material materialVariantD;
        engine::Material materialVariantE;
        engine::Material materialVariantF;
    };

    int32_t materialVariantIndex = 1;
    bool InGameplay = true;
    std::vector<CharacterPart> characterParts;

    void ChangeMaterials(int variantIndex);
    void AssignDefaultMaterials() { ChangeMaterials(0); }
    void AssignRandomMaterials();
    // A random alternative look, 1 to 5.
    static int RandomLook();

protected:
    void Start() override;

private:
    static const engine::Material& GetMaterialByIndex(const CharacterPart& part, int index);
};

}  // namespace lasso
