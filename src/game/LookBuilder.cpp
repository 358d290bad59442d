/*
 * Loads the character looks and builds characters that can switch between them. Each named model
 * part is paired with six materials, one per look, and the finished character starts in the
 * default look.
 */
#include "game/LookBuilder.h"

#include <fmt/format.h>

#include "game/ContentRecords.h"
#include "game/SceneryModel.h"
#include "gameplay/CharacterChange.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/render/MeshRenderer.h"

namespace lasso {

namespace {

// A look beyond the end of the colour list gets a default material, so a short list is never read
// out of range.
engine::Material LookMaterial(const std::vector<engine::Color>& colours, size_t look) {
    return look < colours.size() ? engine::Material{colours[look]} : engine::Material{};
}

// Takes exactly six looks: with four colours, looks 4 and 5 get the default material, and a
// seventh colour is ignored.
CharacterChange::CharacterPart LookPart(engine::MeshRenderer& renderer,
                                        const std::vector<engine::Color>& colours) {
    return {renderer,
            LookMaterial(colours, 0),
            LookMaterial(colours, 1),
            LookMaterial(colours, 2),
            LookMaterial(colours, 3),
            LookMaterial(colours, 4),
            LookMaterial(colours, 5)};
}

}  // namespace

LooksRecord LoadLooks() {
    return LoadContent<LooksRecord>(kLooksPath).value_or(LooksRecord{});
}

engine::Ref<CharacterChange> BuildLookCharacter(engine::GameObject& parent, const std::string& name,
                                                const CharacterLooks& looks,
                                                const glm::vec3& position, bool inGameplay) {
    engine::GameObject& object = parent.CreateChild(name);
    object.GetTransform().SetLocalPosition(position);
    AddModel(object, looks.Model);
    auto& change = object.AddComponent<CharacterChange>();
    change.InGameplay = inGameplay;
    for (const std::string& partName : looks.Parts) {
        // Part names are paths below the "Model" child, so the model must be added first.
        engine::GameObject* part = object.Find("Model/" + partName);
        auto* renderer = part != nullptr ? part->GetComponent<engine::MeshRenderer>() : nullptr;
        if (renderer == nullptr) {
            engine::LogWarning(
                fmt::format("Look part \"{0}\" is no shaped part of {1}", partName, looks.Model));
            // A missing part is left out, and the character keeps its remaining ones.
            continue;
        }
        change.characterParts.push_back(LookPart(*renderer, looks.Colours));
    }
    // Must follow the loop, because it works on the parts collected there.
    change.AssignDefaultMaterials();
    return change;
}

}  // namespace lasso
