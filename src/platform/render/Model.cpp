/*
 * Builds a tree of game objects from a model record. Instantiate loads the record and creates the
 * root, then Build walks the parts in order, finding each parent among the objects made so far and
 * adding a renderer where the part has a shape.
 */
#include "platform/render/Model.h"

#include <string>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Process.h"
#include "platform/io/ResourceFolder.h"
#include "platform/render/MeshRenderer.h"

namespace engine {

namespace {

// The rightmost factor acts first, so the turn about z comes before x, and y comes last.
glm::quat FromEulerDegrees(const glm::vec3& degrees) {
    const glm::vec3 radians = glm::radians(degrees);
    return glm::angleAxis(radians.y, glm::vec3(0, 1, 0)) *
           glm::angleAxis(radians.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(radians.z, glm::vec3(0, 0, 1));
}

// The lookup sees only what already exists under the root, so a parent must be listed before its
// children.
GameObject& ParentOf(const ModelPart& part, GameObject& root) {
    if (part.parent.empty()) {
        return root;
    }
    if (GameObject* parent = root.Find(part.parent); parent != nullptr) {
        return *parent;
    }
    LogWarning(
        fmt::format("Model part \"{0}\" names an unknown parent \"{1}\"", part.name, part.parent));
    return root;
}

void AddRenderer(const ModelPart& part, GameObject& object) {
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.mesh = Mesh::OfShape(*part.shape, part.size);
    // The part's own colour becomes list 0, so further look n in `part.variants` is the renderer's
    // variant n + 1.
    renderer.variants.push_back({Material{part.color}});
    for (const Color& color : part.variants) {
        renderer.variants.push_back({Material{color}});
    }
}

}  // namespace

void Model::Build(const ModelRecord& model, GameObject& root) {
    for (const ModelPart& part : model.parts) {
        GameObject& object = ParentOf(part, root).CreateChild(part.name);
        object.GetTransform().SetLocalPosition(part.position);
        object.GetTransform().SetLocalRotation(FromEulerDegrees(part.rotation));
        if (part.shape) {
            AddRenderer(part, object);
        }
    }
}

GameObject* Model::Instantiate(std::string_view path) {
    std::string error;
    // Loading comes before the root is created, so a failed read leaves no empty object behind.
    const auto model = Process::Current().Resources().LoadRecord<ModelRecord>(path, &error);
    if (!model) {
        LogError(fmt::format("Model not built: {0}", error));
        return nullptr;
    }
    // "Models/Horse" names the root "Horse"; a path without a slash is used whole.
    const size_t slash = path.rfind('/');
    GameObject& root = GameObject::Create(
        std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)));
    Build(*model, root);
    return &root;
}

}  // namespace engine
