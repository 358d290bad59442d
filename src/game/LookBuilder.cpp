#include "game/LookBuilder.h"

#include "gameplay/CharacterChange.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace lasso {

namespace {

engine::Material LookMaterial(const std::vector<engine::Color>& colours, size_t look) {
    return look < colours.size() ? engine::Material{colours[look]} : engine::Material{};
}

}  // namespace

engine::Ref<CharacterChange> BuildLookCharacter(engine::GameObject& parent, const std::string& name,
                                                const std::vector<engine::Color>& colours,
                                                const glm::vec3& position, bool inGameplay) {
    engine::GameObject& object = parent.CreateChild(name);
    object.GetTransform().SetLocalPosition(position);
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.mesh = engine::Mesh::Box({0.6f, 1.2f, 0.6f});
    renderer.SetMaterials({LookMaterial(colours, 0)});
    auto& change = object.AddComponent<CharacterChange>();
    change.InGameplay = inGameplay;
    change.characterParts = {{renderer, LookMaterial(colours, 0), LookMaterial(colours, 1),
                              LookMaterial(colours, 2), LookMaterial(colours, 3),
                              LookMaterial(colours, 4), LookMaterial(colours, 5)}};
    return change;
}

}  // namespace lasso
